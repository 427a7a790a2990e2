#include "people/FriendsSelectViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "people/PeoplePalette.h"
#include "people/PickerExit.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/MainViewController.h"
#include "shell/ShellNeighbours.h"
#include "storage/APIStorage.h"
#include "views/LoadingView.h"

namespace {

std::int64_t signedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

}  // namespace

std::shared_ptr<FriendsSelectViewController> FriendsSelectViewController::init() {
    auto picker = std::shared_ptr<FriendsSelectViewController>(new FriendsSelectViewController());
    std::weak_ptr<FriendsSelectViewController> weak = picker;
    core::NotificationCenter::defaultCenter().addObserver(picker.get(), kChatDidCreated, [weak](const core::Notification& n) {
        if (auto p = weak.lock()) p->chatDidCreated(n);
    });
    picker->friendsView = FriendsView::create();
    picker->friendsView->setParentViewController(picker);
    picker->setContentSizeForViewInPopover({480, 480});
    return picker;
}

FriendsSelectViewController::~FriendsSelectViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void FriendsSelectViewController::loadView() {
    CContainerViewController::loadView();
    view()->setFrame({0, 0, 320, 416});
    friendsView->setFrame(view()->bounds());
    view()->addSubview(friendsView);

    std::weak_ptr<FriendsSelectViewController> weak = std::static_pointer_cast<FriendsSelectViewController>(shared_from_this());
    using people_header::Kind;
    BackButton = people_header::button("Back", Kind::Back, [weak] {
        if (auto p = weak.lock()) p->BackButtonPressed();
    });
    DoneButton = people_header::button("Done", Kind::Done, [weak] {
        if (auto p = weak.lock()) p->DoneButtonPressed();
    });
    groupButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    groupButton->setFrame({0, 0, 40, 30});
    groupButton->setExclusiveTouch(true);
    people_header::layoutButton(*groupButton, Kind::Plain, core::Device::orientation());
    if (auto icon = people_palette::named("Header_MultiChat"); !icon.isNull())
        groupButton->setImageForState(icon, ui::ControlStateNormal);
    else
        groupButton->setTitleForState("+", ui::ControlStateNormal);
    groupButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto p = weak.lock()) p->GroupButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    groupButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 40, 30});
    groupButtonView->addSubview(groupButton);
    tabs = people_header::tabs({"AllFriends", "FriendsOnline"}, 180, [weak] {
        if (auto p = weak.lock()) p->selectTab();
    });
    setTitleHeader(headerTitle);
    DoneButton->setEnabled(friendsView->SelectedFriends.size() == 1);
}

void FriendsSelectViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    if (createChat) {
        setTitleHeader(core::Strings::localized(onlyOne ? "SelectFriend" : "SelectFriends"));
        setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(onlyOne ? groupButtonView : DoneButton), false);
    } else {
        setTitleView(tabs.BarView);
        tabs.BarViewSegment->setSelectedSegmentIndex(0);
    }
    if (auto nav = navigationController(); nav && nav->isNavigationBarHidden()) nav->setNavigationBarHiddenAnimated(false, true);
    if (core::Device::isTablet()) {
        tabs.BarView->setFrame({0, 0, 180, 44});
        tabs.BarViewSegment->setFrame({0, 7, 180, 30});
    }
}

void FriendsSelectViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void FriendsSelectViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        using people_header::Kind;
        people_header::layoutButton(*BackButton, Kind::Back, o);
        people_header::layoutButton(*DoneButton, Kind::Done, o);
        ui::Rect holder = groupButtonView->frame();
        holder.size.height = people_header::landscapePhone(o) ? 24 : 30;
        groupButtonView->setFrame(holder);
        groupButton->setFrame(groupButtonView->bounds());
        if (core::Device::isTablet()) {
            const ui::Rect b = friendsView->bounds();
            friendsView->ContactsTable->setFrame({0, 40, b.width(), b.height() - 40});
        } else {
            people_header::layoutTabs(tabs, o);
        }
    });
}

unsigned FriendsSelectViewController::supportedInterfaceOrientations() { return 26; }

// --- Actions

void FriendsSelectViewController::BackButtonPressed() {
    people_header::goBack(*this);
}

void FriendsSelectViewController::selectTab() { friendsView->setOnlineOnly(tabs.BarViewSegment->selectedSegmentIndex() == 1); }

void FriendsSelectViewController::updateDoneButton() {
    if (DoneButton) DoneButton->setEnabled(!friendsView->SelectedFriends.empty());
}

void FriendsSelectViewController::selectedFriendsDidChanged() {
    if (onlyOne && friendsView->SelectedFriends.size() == 1) {
        DoneButtonPressed();
        return;
    }
    updateDoneButton();
}

void FriendsSelectViewController::GroupButtonPressed() {
    onlyOne = false;
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(DoneButton), true);
    friendsView->setCanSelectFriends(true);
    setTitleHeader(core::Strings::localized("SelectFriends"));
    updateDoneButton();
}

std::string FriendsSelectViewController::chatTitleForUids(const std::vector<std::int64_t>& uids) {
    std::string title;
    auto storage = APIStorage::sharedStorage();
    for (std::size_t i = 0; i < uids.size() && i < 3; ++i) {
        auto user = storage->getUser(uids[i]);
        if (!user) continue;
        if (!title.empty()) title += ", ";
        title += user->first_name.toString();
    }
    return title;
}

void FriendsSelectViewController::DoneButtonPressed() {
    const std::vector<std::int64_t> selection = friendsView->SelectedFriends;
    if (auto d = delegate.lock()) d->didSelectFriends(selection);
    if (!createChat) {
        BackButtonPressed();
        return;
    }
    if (selection.size() == 1) {
        auto dialog = std::make_shared<TamorMessage>();
        dialog->uid = selection[0];
        ui::ViewControllerPtr chat = MainViewController::getChatViewControllerForUserOrGroup(dialog->uid, TamorValue());
        if (!chat) chat = ShellNeighbours::makeChatScreen(dialog);
        showChat(chat);
    } else if (selection.size() >= 2) {
        LoadingView::sharedLoadingView()->show();
        creatingTitle = chatTitleForUids(selection);
        creating = true;
        MessagesController::sharedController()->createDialogWithTitle(selection, creatingTitle);
    }
}

void FriendsSelectViewController::chatDidCreated(const core::Notification& n) {
    // Only the answer to this picker's own request: other screens create chats too.
    if (!creating) return;
    creating = false;
    LoadingView::sharedLoadingView()->hide();
    const std::int64_t chatId = n.value.is_number() ? core::jsonToInt64(n.value) : -1;
    if (chatId <= 0) {
        auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized("ChatCreateError"),
                                                     std::weak_ptr<ui::AlertViewDelegate>(), core::Strings::localized("OK"),
                                                     std::vector<std::string>{});
        alert->show();
        BackButtonPressed();
        return;
    }
    auto dialog = std::make_shared<TamorMessage>();
    dialog->chat_id = chatId;
    dialog->admin_id = signedInUser();
    // The member who creates the chat is in it too.
    dialog->users_count = static_cast<std::int64_t>(friendsView->SelectedFriends.size()) + 1;
    dialog->title = creatingTitle;
    ui::ViewControllerPtr chat = MainViewController::getChatViewControllerForUserOrGroup(TamorValue(), dialog->chat_id);
    if (!chat) chat = ShellNeighbours::makeChatScreen(dialog);
    showChat(chat);
}

void FriendsSelectViewController::showChat(const ui::ViewControllerPtr& chat) { picker_exit::showChatInPlaceOf(*this, chat); }
