#include "people/SendToSelectViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "people/PickerExit.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/MainViewController.h"
#include "shell/ShellNeighbours.h"

namespace {

std::int64_t signedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

}  // namespace

std::shared_ptr<SendToSelectViewController> SendToSelectViewController::init() {
    auto picker = std::shared_ptr<SendToSelectViewController>(new SendToSelectViewController());
    picker->friendsView = FriendsView::create();
    picker->messagesView = MessagesView::init();
    picker->messagesView->delegate = picker;
    picker->friendsView->setParentViewController(picker);
    picker->friendsView->setOwnerUser(signedInUser());
    picker->friendsView->setDelegate(picker);
    picker->friendsView->setCanSelectFriends(false);
    picker->setContentSizeForViewInPopover({480, 480});
    return picker;
}

SendToSelectViewController::~SendToSelectViewController() = default;

void SendToSelectViewController::loadView() {
    CContainerViewController::loadView();
    std::weak_ptr<SendToSelectViewController> weak = std::static_pointer_cast<SendToSelectViewController>(shared_from_this());
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto p = weak.lock()) p->BackButtonPressed();
    });
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    tabs = people_header::tabs({"Messages Caption", "Friends"}, 180, [weak] {
        if (auto p = weak.lock()) p->selectTab();
    });
}

void SendToSelectViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    if (auto nav = navigationController(); nav && nav->isNavigationBarHidden()) nav->setNavigationBarHiddenAnimated(false, true);
    if (core::Device::isTablet()) {
        tabs.BarView->setFrame({0, 0, 180, 44});
        tabs.BarViewSegment->setFrame({0, 7, 180, 30});
    }
    setTitleView(tabs.BarView);
    tabs.BarViewSegment->setSelectedSegmentIndex(0);
    selectTab();
}

void SendToSelectViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void SendToSelectViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        if (core::Device::isTablet()) {
            const ui::Rect b = friendsView->bounds();
            friendsView->ContactsTable->setFrame({0, 40, b.width(), b.height() - 40});
        } else {
            people_header::layoutTabs(tabs, o);
        }
    });
}

void SendToSelectViewController::selectTab() {
    friendsView->removeFromSuperview();
    messagesView->view()->removeFromSuperview();
    const ui::Rect b = view()->bounds();
    std::shared_ptr<ui::View> shown = tabs.BarViewSegment->selectedSegmentIndex() == 1 ? friendsView : messagesView->view();
    shown->setFrame({0, 0, b.width(), b.height()});
    shown->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    view()->addSubview(shown);
    if (core::Device::isTablet()) {
        if (messagesView->headerBar()) messagesView->headerBar()->setHidden(true);
        if (headerBar()) view()->bringSubviewToFront(headerBar().get());
    }
}

void SendToSelectViewController::BackButtonPressed() {
    people_header::goBack(*this);
}

void SendToSelectViewController::selectedFriendsDidChanged() {
    if (friendsView->SelectedFriends.size() == 1) DoneButtonPressed();
}

void SendToSelectViewController::DoneButtonPressed() {
    if (friendsView->SelectedFriends.size() != 1) return;
    auto dialog = std::make_shared<TamorMessage>();
    dialog->uid = friendsView->SelectedFriends.front();
    ui::ViewControllerPtr chat = MainViewController::getChatViewControllerForUserOrGroup(dialog->uid, TamorValue());
    if (!chat) chat = ShellNeighbours::makeChatScreen(dialog);
    handOver(chat);
    showChat(chat);
}

void SendToSelectViewController::dialogDidSelected(const ui::ViewControllerPtr& chatScreen) {
    handOver(chatScreen);
    showChat(chatScreen);
}

bool SendToSelectViewController::handOver(const ui::ViewControllerPtr& chatScreen) const {
    auto target = std::dynamic_pointer_cast<ChatAttachTarget>(chatScreen);
    if (!target) return false;
    if (!forwarded.messages.empty()) target->attachMessages(forwarded.messages);
    else if (forwarded.post) target->attachPost(forwarded.post);
    else if (forwarded.video) target->didSelectVideo(forwarded.video);
    else if (forwarded.photo) target->didSelectPhoto(forwarded.photo);
    else if (forwarded.audio) target->didSelectAudio(forwarded.audio);
    return true;
}

void SendToSelectViewController::showChat(const ui::ViewControllerPtr& chat) { picker_exit::showChatInPlaceOf(*this, chat); }
