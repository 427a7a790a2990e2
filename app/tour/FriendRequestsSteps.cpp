// The Friends tab's requests and birthdays buttons: the incoming requests with their messages
// and friends in common, and the friends' birthdays grouped by day.
#include <memory>

#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/ContactsView.h"
#include "platform/core/Strings.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"

namespace tour {

namespace {

// The tab a step found selected, given back when it ends.
int& tabBefore() {
    static int index = -1;
    return index;
}

// The Friends tab with the member's friends loaded, the tab selected before remembered.
std::shared_ptr<ContactsView> friendsTab(Driver& d) {
    auto root = MainViewController::Instance();
    if (!root) return nullptr;
    tabBefore() = root->tabBar()->selectedIndex();
    if (!d.tap(core::Strings::localized("Friends"))) return nullptr;
    auto contacts = ContactsController::sharedController();
    auto loaded = [&] { return contacts->currentUserFriends && !contacts->currentUserFriends->empty(); };
    if (!loaded() && !d.waitForNotification(kFriendsDidLoaded, 15)) return nullptr;
    if (!loaded()) return nullptr;
    return std::dynamic_pointer_cast<ContactsView>(root->tabBar()->selectedViewController());
}

bool backToTabBefore(Driver& d) {
    for (int i = 0; i < 4 && d.waitForView(core::Strings::localized("Back"), 0.1); ++i) {
        d.tap(core::Strings::localized("Back"));
        d.wait(0.4);
    }
    auto root = MainViewController::Instance();
    if (root && tabBefore() >= 0) root->tabBar()->setSelectedIndex(tabBefore());
    d.wait(0.3);
    return true;
}

}  // namespace

std::vector<Step> friendRequestsSteps() {
    Step requests{"friend-requests", [](Driver& d) {
                      auto tab = friendsTab(d);
                      if (!tab) return false;
                      tab->RequestsButtonClick();
                      if (!d.waitForNotification(kRequestsDidLoaded, 15)) return false;
                      d.wait(0.6);
                      return true;
                  }};
    Step birthdays{"birthdays", [](Driver& d) {
                       auto tab = friendsTab(d);
                       if (!tab) return false;
                       tab->CalendarButtonClick();
                       d.wait(0.6);
                       return true;
                   }};
    for (Step* s : {&requests, &birthdays}) {
        s->reset = backToTabBefore;
        s->tablet = false;
    }
    return {requests, birthdays};
}

}  // namespace tour
