// The conversation screen's controls: the attach button and its sheet of sources with the
// pickers they open, the edit-mode buttons (done, forward, delete), adding a member, the
// members screen, and the bottom bar following the keyboard and the input's height.
#include <algorithm>
#include <map>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatPickers.h"
#include "chat/ChatViewController.h"
#include "messaging/MessageUploads.h"
#include "messaging/MessagesController.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "shell/MediaScreens.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/ImagePickerSource.h"

namespace {

constexpr double kPi = 3.1415927;

core::Orientation orientationNow() { return ui::Application::sharedApplication().statusBarOrientation(); }

// The sources of the attach sheet, by button index.
enum Source { Camera = 0, Library = 1, Photos = 2, Audio = 3, Videos = 4, Documents = 5, Place = 6 };

}  // namespace

void ChatViewController::showScreen(const ui::ViewControllerPtr& screen) {
    if (!screen) return;
    iPadMainViewController::pushViewControllerFromController(screen, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(screen, true);
}

// --- The attach button

void ChatViewController::AttachButtonPressed(ui::Button* sender) {
    if (!isViewLoaded()) return;
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    auto done = [weak](bool) {
        if (auto self = weak.lock()) self->animationInProgress = false;
    };
    const auto turned = ui::AffineTransform::rotation(kPi);
    const auto upright = ui::AffineTransform::rotation(2 * kPi);
    if (isAttachMenuShowed) {
        animationInProgress = true;
        ui::View::animateWithDurationAnimationsCompletion(
            0.25,
            [this, upright] {
                AttachArrow->setAlpha(0);
                AttachButtonArrow->setTransform(upright);
                isAttachMenuShowed = false;
                updateInterfaceForOrientationFromTextChange(orientationNow(), 0);
            },
            done);
        return;
    }
    if (attachments.empty()) {
        // Here the keyboard's window stands above sheets: it makes way for the sources.
        if (MessageField->textView()->isFirstResponder()) MessageField->textView()->resignFirstResponder();
        showAttachSheet(AttachButton->frame(), DownView);
        return;
    }
    if (isFieldEditing) {
        AttachArrow->setAlpha(0);
        AttachButtonArrow->setTransform(upright);
        isAttachMenuShowed = true;
        animationInProgress = true;
        updateInterfaceForOrientationFromTextChange(orientationNow(), 0);
        ui::View::animateWithDurationAnimationsCompletion(
            0.25,
            [this, turned] {
                AttachArrow->setAlpha(1);
                AttachButtonArrow->setTransform(turned);
                MessageField->textView()->resignFirstResponder();
            },
            done);
        return;
    }
    if (!sender && !core::Device::isTablet()) {
        AttachArrow->setAlpha(1);
        AttachButtonArrow->setTransform(turned);
        isAttachMenuShowed = true;
        updateInterfaceForOrientationFromTextChange(orientationNow(), 0);
        return;
    }
    animationInProgress = true;
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [this, turned] {
            AttachArrow->setAlpha(1);
            AttachButtonArrow->setTransform(turned);
            isAttachMenuShowed = true;
            updateInterfaceForOrientationFromTextChange(orientationNow(), 0);
        },
        done);
}

void ChatViewController::showAttachSheet(const ui::Rect& fromRect, const std::shared_ptr<ui::View>& inView) {
    std::vector<std::string> items;
    for (const char* key : {"FromCameraV", "FromLibrary", "FromLibrary2", "FromAudio", "FromVideo", "doc"})
        items.push_back(core::Strings::localized(key));
    if (!isGeoSelected) items.push_back(core::Strings::localized("PlaceSelect"));
    auto self = std::static_pointer_cast<ChatViewController>(shared_from_this());
    shownSheet = std::make_shared<ui::ActionSheet>("", std::static_pointer_cast<ui::ActionSheetDelegate>(self),
                                                   core::Strings::localized("Cancel"), "", items);
    shownSheet->setTag(kAttachSheetTag);
    if (core::Device::isTablet() && inView)
        shownSheet->showFromRectInViewAnimated(fromRect, inView, true);
    else
        shownSheet->showInView(view());
}

void ChatViewController::actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    auto keep = shared_from_this();
    if (&sheet == shownSheet.get()) shownSheet.reset();
    if (sheet.tag() == kFailSheetTag) {
        auto message = errorMessage;
        if (index == 0 && message) {
            selectedMessages.push_back(message);
            DeleteEditButtonPressed();
        } else if (index == 1 && message) {
            resendFailedMessage(message);
        }
        errorIndexPath.reset();
        errorMessage.reset();
        return;
    }
    if (index == sheet.cancelButtonIndex()) return;
    const bool tablet = core::Device::isTablet();
    auto self = std::static_pointer_cast<ChatViewController>(shared_from_this());
    std::weak_ptr<ChatViewController> weak = self;
    // Lists open pushed on the phone, in a popover of their own on the tablet.
    auto showPicker = [&](const ui::ViewControllerPtr& picker, const char* what) {
        if (!picker) {
            core::logInfo(std::string("chat: the ") + what + " picker is not built yet");
            return;
        }
        if (tablet) {
            auto nav = ui::NavigationController::initWithRootViewController(picker);
            nav->setNavigationBarHidden(true);
            iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(nav, {480, 480}, AttachButton->frame(),
                                                                                DownView);
        } else if (auto nav = navigationController()) {
            nav->pushViewControllerAnimated(picker, true);
        }
    };
    auto pickers = ChatPickers::shared();
    switch (index) {
        case Camera:
        case Library: {
            const auto source = index == Camera ? ui::ImagePickerControllerSourceType::Camera
                                                : ui::ImagePickerControllerSourceType::PhotoLibrary;
            if (!imagePickerSourceAvailable(source)) return;
            imagePicker = std::make_shared<ui::ImagePickerController>();
            imagePicker->setSourceType(source);
            imagePicker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(self));
            imagePicker->setMediaTypes({ui::kMediaTypeImage, ui::kMediaTypeMovie});
            if (tablet)
                iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(imagePicker, {320, 480},
                                                                                    AttachButton->frame(), DownView);
            else if (auto nav = navigationController())
                nav->presentViewControllerAnimatedCompletion(imagePicker, true);
            return;
        }
        case Photos: {
            auto media = MediaScreens::shared();
            showPicker(media ? media->photoPickerScreen(
                                   [weak](const std::shared_ptr<TamorPhoto>& photo) {
                                       if (auto s = weak.lock()) s->didSelectPhoto(photo);
                                   },
                                   self)
                             : nullptr,
                       "photo");
            return;
        }
        case Audio:
            showPicker(pickers ? pickers->audioPickerScreen(
                                     [weak](const std::shared_ptr<TamorAudio>& a) {
                                         if (auto s = weak.lock()) s->didSelectAudio(a);
                                     },
                                     self)
                               : nullptr,
                       "audio");
            return;
        case Videos:
            showPicker(pickers ? pickers->videoPickerScreen(
                                     [weak](const std::shared_ptr<TamorVideo>& v) {
                                         if (auto s = weak.lock()) s->didSelectVideo(v);
                                     },
                                     self)
                               : nullptr,
                       "video");
            return;
        case Documents:
            showPicker(pickers ? pickers->documentPickerScreen(
                                     [weak](const std::shared_ptr<TamorDocument>& d) {
                                         if (auto s = weak.lock()) s->didSelectDoc(d);
                                     },
                                     self)
                               : nullptr,
                       "document");
            return;
        case Place: {
            if (isGeoSelected) return;
            auto map = MapKitController::initWithSelect(true);
            map->delegate = std::static_pointer_cast<MapKitControllerDelegate>(self);
            // The keyboard goes first, so that it does not come back with the conversation.
            MessageField->textView()->resignFirstResponder();
            if (tablet)
                iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(map, {480, 480},
                                                                                    AttachButton->frame(), DownView);
            else if (auto nav = navigationController())
                nav->pushViewControllerAnimated(map, true);
            return;
        }
        default: return;
    }
}

// --- Edit mode

void ChatViewController::DoneEditButtonPressed() {
    selectedMessages.clear();
    if (ChatTable) ChatTable->setEditingAnimated(false, true);
    updateChatViewAnimated(true);
    reloadTable();
}

void ChatViewController::ForwardEditButtonPressed() {
    auto pickers = ChatPickers::shared();
    auto picker = pickers ? pickers->forwardPickerScreen(selectedMessages) : nullptr;
    if (picker)
        showScreen(picker);
    else
        core::logInfo("chat: the forward-to picker is not built yet");
    DoneEditButtonPressed();
}

void ChatViewController::DeleteEditButtonPressed() {
    if (selectedMessages.empty()) return;
    auto engine = MessagesController::sharedController();
    const bool own = !batch_;
    if (own) openBatch();
    if (batch_ && ChatTable && ChatTable->numberOfSections() > 0)
        batch_->reloadRow({ChatTable->numberOfSections() - 1, 0});
    std::string serverIds, localIds;
    auto join = [](std::string& list, std::int64_t id) {
        if (!list.empty()) list += ",";
        list += std::to_string(id);
    };
    std::map<std::string, int> selectedInDay;
    for (const auto& m : selectedMessages)
        if (m) ++selectedInDay[chatDayKey(m->date.toDouble())];
    std::vector<std::string> removedKeys, touchedKeys;
    for (const auto& m : selectedMessages) {
        if (!m) continue;
        if (!m->mid.empty()) {
            const std::int64_t mid = m->mid.toInt64();
            join(mid >= 1 ? serverIds : localIds, mid);
            loadedMessages.erase(mid);
        } else {
            // An echo the service has not answered yet: it must not be sent after all.
            message_uploads::cancelPendingMessage(*engine, m);
        }
        const std::string key = chatDayKey(m->date.toDouble());
        auto bucket = dialogHistoryArray.find(key);
        if (bucket == dialogHistoryArray.end() ||
            std::find(removedKeys.begin(), removedKeys.end(), key) != removedKeys.end())
            continue;
        const auto at = indexPathOfMessage(m);
        if (!at) continue;
        const int size = static_cast<int>(bucket->second.size());
        if (size > selectedInDay[key]) {
            --currentLoadingDialogHistoryCount;
            if (batch_) batch_->deleteRow(*at);
            if (std::find(touchedKeys.begin(), touchedKeys.end(), key) == touchedKeys.end()) touchedKeys.push_back(key);
        } else {
            currentLoadingDialogHistoryCount -= size;
            if (batch_) batch_->deleteSection(at->section);
            removedKeys.push_back(key);
        }
    }
    for (const auto& key : removedKeys) {
        dialogHistoryArray.erase(key);
        std::erase(dialogHistoryKeysArray, key);
    }
    for (const auto& key : touchedKeys) {
        auto& bucket = dialogHistoryArray[key];
        for (const auto& m : selectedMessages) std::erase(bucket, m);
    }
    updateOnlineStatus();
    if (own) closeBatch();
    if (!serverIds.empty()) engine->removeMessage(serverIds);
    std::string cached = localIds;
    if (!serverIds.empty()) cached += (cached.empty() ? "" : ",") + serverIds;
    if (!cached.empty()) APIStorage::sharedStorage()->deleteMessages(cached);
    DoneEditButtonPressed();
    selectedMessages.clear();
}

// --- Members

void ChatViewController::AddFriendButtonPressed() {
    auto pickers = ChatPickers::shared();
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    auto picker = pickers ? pickers->friendPickerScreen(
                                [weak](const std::vector<std::int64_t>& uids) {
                                    if (auto s = weak.lock()) s->didSelectFriends(uids);
                                },
                                std::static_pointer_cast<ui::ViewController>(shared_from_this()))
                          : nullptr;
    if (picker)
        showScreen(picker);
    else
        core::logInfo("chat: the friend picker is not built yet");
}

void ChatViewController::didSelectFriends(const std::vector<std::int64_t>& uids) {
    if (uids.empty()) return;
    auto user = APIStorage::sharedStorage()->getUser(uids.front());
    if (!user) return;
    auto engine = MessagesController::sharedController();
    if (isMultiChat()) {
        engine->addUserToChat(user, currentChat_->chat_id.toInt64());
        return;
    }
    const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
    const std::int64_t picked = user->uid.toInt64();
    if (picked == me || picked == currentChat_->uid.toInt64()) return;
    auto pickers = ChatPickers::shared();
    auto members = pickers ? pickers->newChatMembersScreen(currentChat_, picked) : nullptr;
    if (!members) {
        core::logInfo("chat: the members screen is not built yet");
        return;
    }
    // Beneath the picker, which is still on top: when it closes, the new chat's members show.
    if (auto nav = navigationController(); nav && !nav->viewControllers().empty()) {
        auto stack = nav->viewControllers();
        stack.insert(stack.end() - 1, members);
        nav->setViewControllersAnimated(stack, false);
    } else {
        iPadMainViewController::pushViewControllerFromController(members, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    }
}

void ChatViewController::ShowUsersClick() {
    auto pickers = ChatPickers::shared();
    auto members = pickers ? pickers->chatMembersScreen(currentChat_) : nullptr;
    if (members)
        showScreen(members);
    else
        core::logInfo("chat: the members screen is not built yet");
}

// --- The keyboard and the input's height

void ChatViewController::keyboardWillShow(const core::Notification& n) {
    const core::Json& info = n.userInfo;
    const double duration = info.is_object() ? core::jsonToDouble(info.value(ui::kKeyboardAnimationDurationUserInfoKey, core::Json(0.25))) : 0.25;
    const ui::Rect end = info.is_object() ? ui::rectFromJson(info.value(ui::kKeyboardFrameEndUserInfoKey, core::Json())) : ui::Rect{};
    keyboardSize = end.size;
    const core::Orientation o = orientationNow();
    if (core::Device::isTablet())
        exSpace = 0;
    else if (core::isLandscape(o))
        exSpace = end.width() - keyboardL;
    else
        exSpace = end.height() - keyboardP;
    if (ignoreKeyboard || !isViewLoaded()) return;
    isFieldEditing = true;
    animationInProgress = true;
    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    ui::View::animateWithDurationAnimationsCompletion(
        duration,
        [this, o] {
            AttachArrow->setAlpha(0);
            AttachButtonArrow->setTransform(ui::AffineTransform::rotation(2 * kPi));
            updateInterfaceForOrientationFromTextChange(o, 2);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->animationInProgress = false;
            self->isAttachMenuShowed = false;
            self->updateInterfaceForOrientationFromTextChange(orientationNow(), 2);
        });
}

void ChatViewController::keyboardWillBeHidden(const core::Notification& n) {
    if (ignoreKeyboard || !isViewLoaded()) return;
    const core::Json& info = n.userInfo;
    const double d = info.is_object() ? core::jsonToDouble(info.value(ui::kKeyboardAnimationDurationUserInfoKey, core::Json(0.25))) : 0.25;
    isFieldEditing = false;
    const core::Orientation o = orientationNow();
    const double K = core::isLandscape(o) ? keyboardL : keyboardP;
    const double y = ui::Keyboard::shared().interactiveOffset();
    const double whole = K + exSpace;
    const double duration = whole > 0 ? d * std::clamp((whole - y) / whole, 0.0, 1.0) : d;
    ui::View::animateWithDurationAnimations(duration, [this, o] { updateInterfaceForOrientationFromTextChange(o, 0); });
    keyboardSize = {};
}

void ChatViewController::messageFieldWillChangeHeight(double height) {
    currentHeight = height;
    if (ignoreKeyboard) return;
    ui::View::animateWithDurationAnimations(0.25, [this] { updateInterfaceForOrientationFromTextChange(orientationNow(), 1); });
}
