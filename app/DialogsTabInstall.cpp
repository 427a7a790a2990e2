#include "app/DialogsTabInstall.h"

#include "chat/MessagesView.h"
#include "shell/ShellNeighbours.h"

namespace app {

void installDialogsTab() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Messages, [] { return MessagesView::init(); });
}

}  // namespace app
