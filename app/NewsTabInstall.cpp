#include "app/NewsTabInstall.h"

#include "news/ContactsNewsFeed.h"
#include "news/NewsViewController.h"
#include "shell/ShellNeighbours.h"

namespace app {

void installNewsTab() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::News,
                                   [] { return NewsViewController::create(std::make_shared<ContactsNewsFeed>()); });
}

}  // namespace app
