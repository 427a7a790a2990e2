#include "app/PeopleScreensInstall.h"

#include "SDK/api/TamorAPIController.h"
#include "app/RepostRowsInstall.h"
#include "chat/MessagesView.h"
#include "people/BirthdayFriendsViewController.h"
#include "people/ContactsView.h"
#include "people/FavoritesHostViewController.h"
#include "people/FollowersViewController.h"
#include "people/FriendRequestsView.h"
#include "people/FriendsSelectViewController.h"
#include "people/GroupListViewController.h"
#include "people/LikeUsersViewController.h"
#include "people/SendToSelectViewController.h"
#include "people/SuggestFriendRequestsView.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/NavigationController.h"
#include "shell/PeopleScreens.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMainViewController.h"

namespace app {

namespace {

std::int64_t signedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

class Screens : public PeopleScreens {
public:
    ui::ViewControllerPtr chatMembersScreen(const std::shared_ptr<TamorMessage>& chat) override {
        return GroupListViewController::initWithChat(chat);
    }
    ui::ViewControllerPtr newChatScreenWithPerson(const std::shared_ptr<TamorMessage>& dialog, std::int64_t uid) override {
        auto form = GroupListViewController::initWithChat(dialog);
        form->didSelectFriends({uid});
        return form;
    }
    ui::ViewControllerPtr addPersonPicker(std::weak_ptr<FriendsSelectViewControllerDelegate> delegate) override {
        auto picker = FriendsSelectViewController::init();
        picker->headerTitle = core::Strings::localized("SelectFriends");
        picker->onlyOne = true;
        picker->createChat = false;
        picker->delegate = std::move(delegate);
        picker->friendsView->setCanSelectFriends(true);
        picker->friendsView->setDelegate(picker);
        picker->friendsView->setOwnerUser(signedInUser());
        return picker;
    }
    ui::ViewControllerPtr friendsOfMember(std::int64_t uid, const std::string& name, bool mutual) override {
        auto picker = FriendsSelectViewController::init();
        const bool own = uid == signedInUser();
        const std::string format = core::Strings::localized(mutual ? "MutualFriends" : own ? "MyFriends" : "FriendsOf");
        std::string title = format;
        if (auto at = title.find("%@"); at != std::string::npos) title.replace(at, 2, name);
        picker->headerTitle = title;
        picker->onlyOne = true;
        picker->createChat = false;
        picker->friendsView->setLoadMutual(mutual);
        picker->friendsView->setOwnerUser(uid);
        return picker;
    }
    ui::ViewControllerPtr likersScreen(std::int64_t itemId, std::int64_t ownerId, const std::string& type) override {
        return LikeUsersViewController::initWithObjectIdAndOwnerIdAndObjectType(itemId, ownerId, type);
    }
    ui::ViewControllerPtr forwardPicker(const Forwarded& item) override {
        auto picker = SendToSelectViewController::init();
        picker->forwarded = item;
        return picker;
    }
    ui::ViewControllerPtr followersScreen(std::int64_t uid) override { return FollowersViewController::initWithUid(uid); }
};

// The Friends tab's requests and birthdays buttons: a new pane beside the tab on the tablet,
// a push on the tab's navigation on the phone.
void openFromFriendsTab(ContactsView& from, const ui::ViewControllerPtr& screen) {
    auto opener = std::static_pointer_cast<ui::ViewController>(from.shared_from_this());
    if (core::Device::isTablet()) iPadMainViewController::pushViewControllerFromController(screen, opener);
    else if (auto nav = from.navigationController()) nav->pushViewControllerAnimated(screen, true);
}

// The dialogs tab's new-message button: the picker opens the conversation with one friend
// itself, or makes a chat of several after its group button.
void openNewMessagePicker(MessagesView& from) {
    auto picker = FriendsSelectViewController::init();
    picker->onlyOne = true;
    picker->createChat = true;
    picker->friendsView->setCanSelectFriends(false);
    picker->friendsView->setDisableGlobalSearch(true);
    picker->friendsView->setDelegate(picker);
    picker->friendsView->setOwnerUser(signedInUser());
    auto opener = std::static_pointer_cast<ui::ViewController>(from.shared_from_this());
    if (core::Device::isTablet()) iPadMainViewController::pushViewControllerFromController(picker, opener);
    else if (auto nav = from.navigationController()) nav->pushViewControllerAnimated(picker, true);
}

}  // namespace

void installPeopleScreens() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Contacts, [] { return ContactsView::init(); });
    MessagesView::setNewMessageOpener(openNewMessagePicker);
    PeopleScreens::setShared(std::make_shared<Screens>());
    ContactsView::setRequestsOpener([](ContactsView& from) { openFromFriendsTab(from, FriendRequestsView::init()); });
    ContactsView::setBirthdaysOpener(
        [](ContactsView& from) { openFromFriendsTab(from, BirthdayFriendsViewController::init()); });
    FriendRequestsView::setSuggestionsOpener([] { return SuggestFriendRequestsView::init(); });
    FriendRequestsView::setFavoritesOpener([] { return FavoritesHostViewController::init(); });
    installRepostRows();
}

}  // namespace app
