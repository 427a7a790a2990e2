// Creation, the draft, the read timer, the life cycle and closing of the conversation screen.
#include "chat/ChatViewController.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationController.h"
#include "storage/APIStorage.h"

ChatViewController::ChatViewController() = default;

ChatViewController::~ChatViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    core::NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_);
    if (readTimer) core::RunLoop::main().cancelTimer(readTimer);
    if (ChatTable) {
        ChatTable->setDataSource({});
        ChatTable->setDelegate({});
    }
    if (!guid.empty()) TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

std::shared_ptr<ChatViewController> ChatViewController::initWithChat(const std::shared_ptr<TamorMessage>& chat) {
    auto screen = std::make_shared<ChatViewController>();
    ChatViewController& c = *screen;
    if (core::Device::isTablet()) {
        c.keyboardP = 264;
        c.keyboardL = 352;
    }
    c.guid = TamorUtilities::generateGUID();
    c.markAsReadAvalible = true;
    c.minMid = kNoMid;
    c.minDate = core::Clock::now();
    c.currentChat_ = chat ? chat : std::make_shared<TamorMessage>();
    if (c.currentChat_->chat_id.empty()) c.currentUser = APIStorage::sharedStorage()->getUser(c.currentChat_->uid.toInt64());
    std::weak_ptr<ChatViewController> weak = screen;
    c.readTimer = core::RunLoop::main().addTimer(kReadTimerInterval, kReadTimerInterval, [weak] {
        if (auto self = weak.lock()) self->markAsReadProc();
    });
    c.registerObservers();
    c.restoreDraft();
    APIStorage::sharedStorage()->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(
        c.dialogKey(), StorageId(0), StorageId(kPageSize), StorageId(), StorageId(c.minDate));
    c.loading = true;
    return screen;
}

std::int64_t ChatViewController::dialogKey() const {
    if (!currentChat_) return 0;
    if (!currentChat_->chat_id.empty()) return -currentChat_->chat_id.toInt64();
    return currentChat_->uid.toInt64();
}

bool ChatViewController::isMultiChat() const { return currentChat_ && !currentChat_->chat_id.empty(); }

void ChatViewController::registerObservers() {
    auto& center = core::NotificationCenter::defaultCenter();
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    auto on = [&](const char* name, std::function<void(ChatViewController&, const core::Notification&)> handler) {
        center.addObserver(this, name, [weak, handler](const core::Notification& n) {
            if (auto self = weak.lock()) handler(*self, n);
        });
    };
    using C = ChatViewController;
    using N = core::Notification;
    on(ui::kApplicationDidBecomeActiveNotification, [](C& c, const N&) { c.applicationDidBecomeActive(); });
    on(kUserPrintUpdate, [](C& c, const N& n) { c.userPrintUpdate(n); });
    on(kDialogHistoryDidFinishLoadingWithStatus, [](C& c, const N& n) { c.dialogHistoryDidFinishLoadingWithStatus(n); });
    on(kDidRecievedNewMessages, [](C& c, const N& n) { c.didRecievedNewMessages(n); });
    on(kMessageDidSended, [](C& c, const N& n) { c.messageDidSended(n); });
    on(kUserDidAddedToChat, [](C& c, const N& n) { c.userDidAddedOrRemovedFromChat(n, 1); });
    on(kUserDidRemovedFromChat, [](C& c, const N& n) { c.userDidAddedOrRemovedFromChat(n, -1); });
    on(kUserBecomeOffline, [](C& c, const N& n) { c.userBecomeOnlineOrOffline(n); });
    on(kUserBecomeOnline, [](C& c, const N& n) { c.userBecomeOnlineOrOffline(n); });
    on(kMessageReadStateChanged, [](C& c, const N& n) { c.messageReadStateChanged(n); });
    on(kChatInfoDidLoaded, [](C& c, const N& n) { c.chatInfoDidLoaded(n); });
    on(kPhotoMessageUploadingProgressChanged, [](C& c, const N& n) { c.photoMessageUploadingProgressChanged(n); });
    on(kImageDidUploaded, [](C& c, const N& n) { c.imageDidUploaded(n); });
    on(kVideoDidUploaded, [](C& c, const N& n) { c.videoDidUploaded(n); });
    on(kMessagesForChatDidFinishLoadingCache, [](C& c, const N& n) { c.messagesForChatDidFinishLoadingCache(n); });
    on(kMessageDeleteStateChanged, [](C& c, const N& n) { c.messageDeleteStateChanged(n); });
    on(kForwardedUsersDidLoaded, [](C& c, const N&) { c.forwardedUsersDidLoaded(); });
    on(ui::kApplicationWillChangeStatusBarFrameNotification, [](C& c, const N&) { c.statusBarFrameUpdated(); });
    on(kBeginChatTableTransaction, [](C& c, const N&) { c.beginChatTableTransaction(); });
    on(kEndChatTableTransaction, [](C& c, const N&) { c.endChatTableTransaction(); });
    on(ui::kMenuControllerWillHideMenuNotification, [](C& c, const N& n) { c.hideMenu(&n); });
}

// --- Draft: the text and attachments being composed are written to the cache each time they
// change and once more when the screen closes, so that a process killed with the screen open
// loses at most the last change.

void ChatViewController::restoreDraft() {
    auto storage = APIStorage::sharedStorage();
    std::string text;
    core::Json list;
    if (!storage->loadChatDataForUidWithMessageAndAttachments(dialogKey(), &text, &list)) return;
    if (!text.empty()) loadedMessage = text;
    if (list.is_array()) {
        for (const auto& dict : list)
            if (auto object = TamorAttachmentObject::initWithDictionary(dict)) attachments.push_back(object);
    }
    // The stored copy stays until the draft changes or the screen closes: a kill before then
    // must not take it with it.
}

void ChatViewController::draftChanged() {
    if (!closed) saveDraft();
}

void ChatViewController::saveDraft() {
    auto storage = APIStorage::sharedStorage();
    // Before the view exists the draft text is still the one read at creation.
    const std::string text = MessageField ? MessageField->text() : loadedMessage;
    if (text.empty() && attachments.empty()) {
        storage->saveChatDataForUidWithMessageAndAttachments(dialogKey(), std::nullopt, core::Json());
        return;
    }
    core::Json list = core::Json::array();
    for (const auto& a : attachments) list.push_back(a->serialize());
    storage->saveChatDataForUidWithMessageAndAttachments(dialogKey(), text, list);
}

void ChatViewController::forceClose() {
    if (closed) return;
    closed = true;
    core::NotificationCenter::defaultCenter().removeObserver(this);
    core::NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_);
    if (readTimer) core::RunLoop::main().cancelTimer(readTimer);
    readTimer = 0;
    saveDraft();
}

// --- Read marking

void ChatViewController::markAsReadProc() {
    if (markAsReadArr.empty() || !viewOnScreen) return;
    if (isViewLoaded() && view()->isHidden()) return;
    std::vector<std::shared_ptr<TamorMessage>> marked;
    auto storage = APIStorage::sharedStorage();
    for (auto it = markAsReadArr.begin(); it != markAsReadArr.end();) {
        const auto& message = *it;
        // A local echo has no service id yet (or a negative one when it failed): it waits.
        if (!message || message->mid.empty() || message->mid.toInt64() <= 0) {
            ++it;
            continue;
        }
        setMessageReadState(message, 1);
        storage->markMessageAsReadReaded(message->mid.toInt64(), StorageId(1));
        marked.push_back(message);
        it = markAsReadArr.erase(it);
    }
    // Nothing marked: no request and no badge change.
    if (marked.empty()) return;
    MessagesController::sharedController()->markMessagesAsRead(marked);
    auto& app = ui::Application::sharedApplication();
    const int badge = app.applicationIconBadgeNumber();
    if (badge != 0) app.setApplicationIconBadgeNumber(std::max(0, badge - static_cast<int>(marked.size())));
}

void ChatViewController::applicationDidBecomeActive() { requestServicePage(std::nullopt, true); }

void ChatViewController::requestServicePage(std::optional<std::int64_t> mid, bool updater) {
    auto request = MessagesController::sharedController()->loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(
        currentChat_, 0, kPageSize, mid, updater);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void ChatViewController::requestCachePage() {
    APIStorage::sharedStorage()->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(
        dialogKey(), StorageId(0), StorageId(kPageSize), StorageId(minMid), StorageId(minDate));
}

// --- Life cycle

void ChatViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    if (auto nav = navigationController(); nav && nav->isNavigationBarHidden()) nav->setNavigationBarHiddenAnimated(false, true);
    viewOnScreen = true;
    {
        auto& center = core::NotificationCenter::defaultCenter();
        std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
        center.removeObserver(&keyboardObserver_);
        center.addObserver(&keyboardObserver_, ui::kKeyboardWillShowNotification, [weak](const core::Notification& n) {
            if (auto self = weak.lock()) self->keyboardWillShow(n);
        });
        center.addObserver(&keyboardObserver_, ui::kKeyboardWillHideNotification, [weak](const core::Notification& n) {
            if (auto self = weak.lock()) self->keyboardWillBeHidden(n);
        });
    }
    navigationItem()->setHidesBackButton(true);
    if (isMultiChat())
        setTitleHeader(currentChat_->title.toString());
    else if (currentUser)
        setTitleHeader(!currentUser->first_name.emptyText() ? currentUser->first_name.toString()
                                                            : currentUser->last_name.toString());
    animationInProgress = false;
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    ignoreKeyboard = false;
    if (isFieldEditing && MessageField) MessageField->textView()->becomeFirstResponder();
    if (SendButton && MessageField && !sending) setSendEnabledForContent();
    reloadTable();
}

void ChatViewController::viewWillDisappear(bool animated) {
    CContainerViewController::viewWillDisappear(animated);
    viewOnScreen = false;
    core::NotificationCenter::defaultCenter().removeObserver(&keyboardObserver_);
    // The keyboard leaves with the screen; the bar is laid out for it when the screen returns.
    if (MessageField && MessageField->textView()->isFirstResponder()) {
        MessageField->textView()->resignFirstResponder();
        isFieldEditing = true;
    }
}

void ChatViewController::viewDidUnload() {
    CContainerViewController::viewDidUnload();
    ChatTable.reset();
    DownView.reset();
    ClippingView.reset();
    MessageField.reset();
}

unsigned ChatViewController::supportedInterfaceOrientations() { return 26; }

void ChatViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    CContainerViewController::willRotateToInterfaceOrientationDuration(o, duration);
    ignoreKeyboard = true;
}

void ChatViewController::didRotateFromInterfaceOrientation(core::Orientation from) {
    CContainerViewController::didRotateFromInterfaceOrientation(from);
    ignoreKeyboard = false;
}

void ChatViewController::statusBarFrameUpdated() {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(0.25, [this] {
        updateInterfaceForOrientationFromTextChange(ui::Application::sharedApplication().statusBarOrientation(), 0);
    });
}

bool ChatViewController::shouldAutorotate() {
    // A drag of the history may be moving the keyboard: no rotation under it.
    return !(ChatTable && ChatTable->isDragging());
}
