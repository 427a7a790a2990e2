// The Friends tab's requests and birthdays buttons: the incoming requests with their messages
// and friends in common, and the friends' birthdays grouped by day.
#include <memory>

#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/ContactsView.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"

namespace tour {

namespace {

// The phone's tab a step found selected, given back when it ends (-1 on the tablet).
int& tabBefore() {
    static int index = -1;
    return index;
}

// The Friends tab (the tablet menu's Friends row) with the member's friends loaded.
std::shared_ptr<ContactsView> friendsTab(Driver& d) {
    backToMain(d, 4);
    auto phone = MainViewController::Instance();
    tabBefore() = phone ? phone->tabBar()->selectedIndex() : -1;
    if (!showMainTab(d, "Friends")) return nullptr;
    auto contacts = ContactsController::sharedController();
    auto loaded = [&] { return contacts->currentUserFriends && !contacts->currentUserFriends->empty(); };
    if (!loaded() && !d.waitForNotification(kFriendsDidLoaded, 15)) return nullptr;
    if (!loaded()) return nullptr;
    return std::dynamic_pointer_cast<ContactsView>(mainScreen(ShellNeighbours::Tab::Contacts));
}

bool backToTabBefore(Driver& d) {
    backToMain(d, 4);
    auto phone = MainViewController::Instance();
    if (phone && tabBefore() >= 0) {
        // The tab by its title in the bar.
        const auto& items = phone->tabBar()->viewControllers();
        const auto index = static_cast<std::size_t>(tabBefore());
        if (index >= items.size() || !items[index] || !d.tap(items[index]->tabBarItem()->title())) return false;
    }
    d.wait(0.3);
    return true;
}

}  // namespace

std::vector<Step> friendRequestsSteps() {
    Step requests{"friend-requests", [](Driver& d) {
                      auto tab = friendsTab(d);
                      if (!tab) return false;
                      if (!tapView(d, tab->RequestsButton.get())) return false;
                      if (!d.waitForNotification(kRequestsDidLoaded, 15)) return false;
                      d.wait(0.6);
                      return true;
                  }};
    Step birthdays{"birthdays", [](Driver& d) {
                       auto tab = friendsTab(d);
                       if (!tab) return false;
                       if (!tapView(d, tab->CalendarButton.get())) return false;
                       d.wait(0.6);
                       return true;
                   }};
    for (Step* s : {&requests, &birthdays}) s->reset = backToTabBefore;
    return {requests, birthdays};
}

}  // namespace tour
