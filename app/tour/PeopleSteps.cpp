// The people screens: the Friends tab, the friend picker of the Messages tab with two friends
// checked, a chat's members behind the conversation's members button, and a photo's likers.
#include <memory>

#include "SDK/model/TamorMessage.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "chat/ChatViewController.h"
#include "chat/MessagesView.h"
#include "media/MediaNotifications.h"
#include "messaging/ChatNotifications.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "people/ContactsController.h"
#include "people/FriendsSelectViewController.h"
#include "platform/core/Strings.h"
#include "shell/PeopleScreens.h"

namespace tour {

namespace {

// A multi-user chat of the demo world, and a photo several members liked.
constexpr std::int64_t kChatId = 2;
constexpr std::int64_t kLikedPhoto = 456001;
constexpr std::int64_t kLikedPhotoOwner = 35;

// Closes the screens opened over the tabs.
void backToTabs(Driver& d) { backToMain(d, 4); }

ui::ViewControllerPtr topScreen() { return frontScreen(); }

bool push(Driver& d, const ui::ViewControllerPtr& screen) { return showInFront(d, screen); }  // not yet through input: issue 54, item 12

bool back(Driver& d) {
    backToTabs(d);
    return true;
}

}  // namespace

std::vector<Step> peopleSteps() {
    Step friends{"friends", [](Driver& d) {
                     backToTabs(d);
                     if (!showMainTab(d, "Friends")) return false;
                     auto contacts = ContactsController::sharedController();
                     auto loaded = [&] { return contacts->currentUserFriends && !contacts->currentUserFriends->empty(); };
                     if (!loaded() && !d.waitForNotification("friendsDidLoaded", 15)) return false;
                     d.wait(0.5);
                     return loaded();
                 }};

    Step picker{"friend-picker", [](Driver& d) {
                    backToTabs(d);
                    if (!showMainTab(d, "Messages Caption")) return false;
                    d.wait(0.3);
                    auto dialogs = std::dynamic_pointer_cast<MessagesView>(mainScreen(ShellNeighbours::Tab::Messages));
                    if (!dialogs) return false;
                    dialogs->newMessageButtonPressed();  // not yet through input: issue 54, item 12
                    d.wait(0.5);
                    auto chooser = std::dynamic_pointer_cast<FriendsSelectViewController>(topScreen());
                    if (!chooser) return false;
                    chooser->GroupButtonPressed();  // not yet through input: issue 54, item 12
                    d.wait(0.4);
                    auto& table = *chooser->friendsView->ContactsTable;
                    if (table.numberOfRowsInSection(0) < 2) return false;
                    // Two members chosen by tapping their rows.
                    if (!tapView(d, table.cellForRowAtIndexPath({0, 0}).get())) return false;
                    d.wait(0.3);
                    if (!tapView(d, table.cellForRowAtIndexPath({0, 2}).get())) return false;
                    d.wait(0.4);
                    return chooser->friendsView->SelectedFriends.size() == 2;
                }};

    Step members{"chat-members", [](Driver& d) {
                     backToTabs(d);
                     if (!openConversation(d, 0, kChatId)) return false;
                     auto chat = std::dynamic_pointer_cast<ChatViewController>(topScreen());
                     // The members button in the conversation's title bar.
                     if (!chat) return false;
                     if (isTablet(d)) chat->openMembers();  // not yet through input: the pane's members button is not found by its bar yet (issue 54, item 12)
                     else if (!tapTitleBarRight(d)) return false;
                     if (!d.waitForNotification(kChatListDidFinishLoading, 10)) return false;
                     d.wait(0.5);
                     return true;
                 }};

    Step likers{"likers", [](Driver& d) {
                    backToTabs(d);
                    auto screens = PeopleScreens::shared();
                    if (!screens || !push(d, screens->likersScreen(kLikedPhoto, kLikedPhotoOwner, "photo"))) return false;
                    if (!d.waitForNotification(kLikeListDidLoaded, 10)) return false;
                    d.wait(0.5);
                    return true;
                }};
    for (Step* s : {&picker, &members, &likers}) s->reset = back;
    return {friends, picker, members, likers};
}

}  // namespace tour
