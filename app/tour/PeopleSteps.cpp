// The people screens: the Friends tab, the friend picker of the Messages tab with two friends
// checked, a chat's members behind the conversation's members button, and a post's likers.
#include <memory>
#include <optional>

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
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "news/CommentsWallViewCell.h"
#include "people/ContactsController.h"
#include "people/FriendsSelectViewController.h"
#include "platform/core/Strings.h"
#include "walls/WallViewController.h"

namespace tour {

namespace {

// A multi-user chat of the demo world, and a post of the member's wall many members liked.
constexpr std::int64_t kChatId = 2;
constexpr std::int64_t kLikedPost = 7;

// Closes the screens opened over the tabs.
void backToTabs(Driver& d) { backToMain(d, 4); }

ui::ViewControllerPtr topScreen() { return frontScreen(); }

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
                    // The title bar's new message button, then the chooser's group button.
                    if (!tapView(d, dialogs->NewMessageButton.get())) return false;
                    std::shared_ptr<FriendsSelectViewController> chooser;
                    auto shown = [&] { return (chooser = std::dynamic_pointer_cast<FriendsSelectViewController>(topScreen())) != nullptr; };
                    if (!d.waitUntil("the friends' chooser", shown, 5)) return false;
                    d.wait(0.5);
                    if (!tapView(d, chooser->groupButton.get())) return false;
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
                     if (!tapView(d, chat->groupBarItemView.get())) return false;
                     if (!d.waitForNotification(kChatListDidFinishLoading, 10)) return false;
                     d.wait(0.5);
                     return true;
                 }};

    Step likers{"likers", [](Driver& d) {
                    // A post's comments from its row on the own page, then the likes line at
                    // their head, brought into view by drags.
                    backToTabs(d);
                    if (!showMainTab(d, "WallDock") || !waitForWallPage(d)) return false;
                    auto page = std::dynamic_pointer_cast<WallViewController>(mainScreen(ShellNeighbours::Tab::Wall));
                    if (auto front = std::dynamic_pointer_cast<WallViewController>(topScreen())) page = front;
                    if (!page || !page->WallTable || !showPageWall(d, *page)) return false;
                    int row = -1;
                    for (std::size_t i = 0; i < page->wallPosts.size(); ++i)
                        if (page->wallPosts[i] && page->wallPosts[i]->id.toInt64() == kLikedPost) row = static_cast<int>(i);
                    auto& wall = *page->WallTable;
                    auto post = [&]() -> std::optional<ui::Rect> { return onScreen(wall, wall.rectForRowAtIndexPath({1, row})); };
                    if (row < 0 || !dragIntoView(d, wall, post)) return false;
                    // The row's top right corner, beside the author's name, where no link lies.
                    if (!d.tapAt({post()->maxX() - 16, post()->y() + 10})) return false;
                    if (!d.waitForNotification(commentnotes::kWallCommentsDidLoaded, 15)) return false;
                    d.wait(0.8);
                    auto comments = std::dynamic_pointer_cast<CommentsViewController>(topScreen());
                    if (!comments || !comments->table) return false;
                    auto& table = *comments->table;
                    auto head = [&]() -> std::shared_ptr<CommentsWallViewCell> {
                        auto cell = std::dynamic_pointer_cast<CommentsWallViewCell>(table.cellForRowAtIndexPath({0, 1}));
                        return cell && cell->likeLabel && cell->likeLabel->window() ? cell : nullptr;
                    };
                    auto likes = [&]() -> std::optional<ui::Rect> {
                        if (auto cell = head()) return onScreen(*cell->likeLabel, cell->likeLabel->bounds());
                        // The head's row, until its cell is laid out in view.
                        return onScreen(table, table.rectForRowAtIndexPath({0, 1}));
                    };
                    if (!dragIntoView(d, table, likes) || !head() || !tapView(d, head()->likeLabel.get())) return false;
                    if (!d.waitForNotification(kLikeListDidLoaded, 10)) return false;
                    d.wait(0.5);
                    return true;
                }};
    for (Step* s : {&picker, &members, &likers}) s->reset = back;
    return {friends, picker, members, likers};
}

}  // namespace tour
