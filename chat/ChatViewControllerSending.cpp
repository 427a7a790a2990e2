// Sending: the new photos and videos upload one after the other, then the message is built as
// a local echo, shown at once and handed to the engine, which sends it and reports back. Also
// the input's typing notice, send by Enter, leaving during an upload, and a failed message's
// menu (delete it, or send it again).
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorVideo.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatViewController.h"
#include "messaging/MessageUploads.h"
#include "messaging/MessagesController.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "views/ComposedText.h"

namespace {

using Type = TamorAttachmentObjectType;

bool isUpload(Type t) { return t == Type::NewPhoto || t == Type::NewVideo || t == Type::Unused; }

std::string documentsFile(const std::string& guid, const char* suffix) {
    return (std::filesystem::path(MainViewController::defaultDocumentsPath()) / (guid + suffix)).string();
}

std::shared_ptr<TamorPhoto> photoCopy(const TamorPhoto& p) {
    auto c = std::make_shared<TamorPhoto>();
    c->src = p.src;
    c->src_big = p.src_big;
    c->src_small = p.src_small;
    c->src_xbig = p.src_xbig;
    c->src_xxbig = p.src_xxbig;
    c->aid = p.aid;
    c->owner_id = p.owner_id;
    c->created = p.created;
    c->pid = p.pid;
    c->width = p.width;
    c->height = p.height;
    return c;
}

std::shared_ptr<TamorAttachment> attachmentOf(const char* type) {
    auto a = std::make_shared<TamorAttachment>();
    if (type) a->type = type;
    return a;
}

void append(std::string& list, const std::string& item) {
    if (!list.empty()) list += ",";
    list += item;
}

double serverNow() { return core::Clock::now() - MessagesController::sharedController()->timeServerDiff; }

}  // namespace

std::string ChatViewController::cleanMessageText(const std::string& text) { return composed_text::normalized(text); }

std::string ChatViewController::trimmedText() const {
    if (!MessageField) return {};
    const std::string& text = MessageField->text();
    const auto first = text.find_first_not_of(" \n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \n") - first + 1);
}

void ChatViewController::setSendEnabledForContent() {
    if (SendButton) SendButton->setEnabled(!attachments.empty() || !trimmedText().empty());
}

// --- Send

void ChatViewController::SendButtonPressed() {
    if (sending || !MessageField) return;
    if (MessageField->text().empty() && attachments.empty()) return;
    if (attachments.empty()) {
        sendMessage();
        return;
    }
    attachString.clear();
    attachmentsObjects.clear();
    if (!uploads.start(attachments, isUpload)) {
        addNonUploadAttachments();
        sendMessage();
        return;
    }
    sending = true;
    ui::Application::sharedApplication().setIdleTimerDisabled(true);
    UploadingProgress->setProgress(0);
    uploadAttachment();
    UploadingView->setHidden(false);
    ui::View::animateWithDurationAnimations(0.3, [this] { UploadingView->setAlpha(1); });
    SendButton->setEnabled(false);
    if (!isAttachMenuShowed) {
        isFieldEditing = false;
        MessageField->textView()->resignFirstResponder();
        AttachButtonPressed(AttachButton.get());
    }
    MessageField->setUserInteractionEnabled(false);
    AttachButton->setUserInteractionEnabled(false);
}

void ChatViewController::uploadAttachment() {
    if (uploads.index() < 0 || uploads.index() >= static_cast<int>(attachments.size())) return;
    const auto& a = attachments[static_cast<std::size_t>(uploads.index())];
    auto engine = MessagesController::sharedController();
    // The upload carries this screen's GUID, so that only its own answers come back here.
    if (a->type == Type::NewPhoto) {
        message_uploads::uploadImage(*engine, documentsFile(a->path.toString(), "_full.jpg"), guid);
    } else if (a->type == Type::NewVideo) {
        const std::int64_t dialog = isMultiChat() ? currentChat_->chat_id.toInt64() : currentChat_->uid.toInt64();
        message_uploads::uploadVideo(*engine, a->path.toString(), dialog, guid);
    }
}

void ChatViewController::imageDidUploaded(const core::Notification& n) {
    if (!sending || message_uploads::requesterOf(n) != guid) return;
    auto saved = n.objectAs<photos_saveMessagesPhoto_res>();
    if (!saved) {
        resetAfterFailedUpload();
        return;
    }
    const bool more = uploads.next(attachments, isUpload);
    UploadingProgress->setProgress(uploads.progress());
    append(attachString, "photo" + saved->owner_id.toString() + "_" + saved->pid.toString());
    auto a = attachmentOf("photo");
    TamorPhoto answer;
    answer.src = saved->src;
    answer.src_big = saved->src_big;
    answer.src_small = saved->src_small;
    answer.src_xbig = saved->src_xbig;
    answer.src_xxbig = saved->src_xxbig;
    answer.aid = saved->aid;
    answer.owner_id = saved->owner_id;
    answer.created = saved->created;
    answer.pid = saved->pid;
    answer.width = saved->width;
    answer.height = saved->height;
    a->photo = photoCopy(answer);
    attachmentsObjects.push_back(a);
    if (!more) {
        addNonUploadAttachments();
        sendMessage();
        sending = false;
    } else {
        uploadAttachment();
    }
}

void ChatViewController::videoDidUploaded(const core::Notification& n) {
    if (!sending || message_uploads::requesterOf(n) != guid) return;
    if (!n.value.is_object()) {
        resetAfterFailedUpload();
        return;
    }
    const bool more = uploads.next(attachments, isUpload);
    UploadingProgress->setProgress(uploads.progress());
    const TamorValue owner(n.value.value("owner", core::Json()));
    const TamorValue vid(n.value.value("vid", core::Json()));
    append(attachString, "video" + owner.toString() + "_" + vid.toString());
    auto a = attachmentOf("video");
    a->video = std::make_shared<TamorVideo>();
    a->video->owner_id = owner;
    a->video->vid = vid;
    attachmentsObjects.push_back(a);
    if (!more) {
        addNonUploadAttachments();
        sendMessage();
        sending = false;
    } else {
        uploadAttachment();
    }
}

void ChatViewController::resetAfterFailedUpload() {
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized("SendMessageError"),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    alert->show();
    attachString.clear();
    uploads.rewind(attachments, isUpload);
    attachmentsObjects.clear();
    sending = false;
    ui::View::animateWithDurationAnimations(0.3, [this] { UploadingView->setAlpha(0); });
    SendButton->setEnabled(true);
    MessageField->setUserInteractionEnabled(true);
    AttachButton->setUserInteractionEnabled(true);
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
}

void ChatViewController::addNonUploadAttachments() {
    for (const auto& a : attachments) {
        switch (a->type) {
            case Type::Photo:
            case Type::Audio:
            case Type::Video:
            case Type::WallPost:
            case Type::Document: {
                append(attachString, a->attachString.toString());
                std::shared_ptr<TamorAttachment> echo;
                if (a->type == Type::Audio) {
                    echo = attachmentOf("audio");
                    echo->audio = a->object<TamorAudio>();
                } else if (a->type == Type::Photo) {
                    echo = attachmentOf("photo");
                    if (auto p = a->object<TamorPhoto>()) echo->photo = photoCopy(*p);
                } else if (a->type == Type::Video) {
                    echo = attachmentOf("video");
                    if (auto v = a->object<TamorVideo>()) {
                        echo->video = std::make_shared<TamorVideo>();
                        echo->video->title = v->title;
                        echo->video->duration = v->duration;
                        echo->video->vid = v->vid;
                        echo->video->owner_id = v->owner_id;
                        echo->video->image = v->image;
                    }
                } else if (a->type == Type::WallPost) {
                    echo = attachmentOf("wall");
                    echo->wall = a->object<TamorPost>();
                } else {
                    echo = attachmentOf("doc");
                    echo->doc = a->object<TamorDocument>();
                }
                attachmentsObjects.push_back(echo);
                break;
            }
            case Type::Place: {
                auto echo = attachmentOf(nullptr);
                echo->geo = a->object<TamorGeo>();
                attachmentsObjects.push_back(echo);
                break;
            }
            default: break;
        }
    }
}

// --- The echo

void ChatViewController::sendMessage() {
    const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
    auto echo = std::make_shared<TamorMessage>();
    if (isMultiChat()) echo->chat_id = currentChat_->chat_id;
    else echo->uid = currentChat_->uid;
    echo->ignoreMidSort = true;
    const std::string text = cleanMessageText(MessageField ? MessageField->text() : std::string());
    echo->body = text;
    echo->bodyUnparsed = text;
    echo->out = 1;
    echo->isSending = true;
    echo->from_id = me;
    echo->date = static_cast<std::int64_t>(std::trunc(serverNow()));
    if (isMultiChat()) {
        echo->title = currentChat_->title;
        echo->users_count = currentChat_->users_count;
        echo->admin_id = currentChat_->admin_id;
        echo->chat_active = currentChat_->chat_active;
    }
    if (isGeoSelected && lt && ln) {
        echo->geo = std::make_shared<TamorGeo>();
        echo->geo->latitude = *lt;
        echo->geo->longitude = *ln;
    }
    if (!attachmentsObjects.empty()) echo->attachments = attachmentsObjects;
    isGeoSelected = false;
    lt.reset();
    ln.reset();

    std::string forwarded;
    for (const auto& a : attachments) {
        if (a->type == Type::NewPhoto) {
            std::error_code ignored;
            std::filesystem::remove(documentsFile(a->path.toString(), "_full.jpg"), ignored);
            std::filesystem::remove(documentsFile(a->path.toString(), "_preview.jpg"), ignored);
            continue;
        }
        if (a->type != Type::ForwardedMessages) continue;
        auto* list = std::get_if<TamorAttachmentObject::Messages>(&a->attachObject);
        if (!echo->fwd_messages) echo->fwd_messages.emplace();
        if (!echo->attachments) echo->attachments.emplace();
        if (!list) continue;
        std::stable_sort(list->begin(), list->end(), [](const auto& x, const auto& y) {
            return x && y && messageOrderComparator(*x, *y);
        });
        for (const auto& m : *list) {
            if (!m || m->mid.toInt64() <= 0) continue;
            if (!m->from_id.empty()) m->uid = m->from_id;
            else if (m->out.toInt() == 1) m->uid = me;
            append(forwarded, std::to_string(m->mid.toInt64()));
            auto copy = std::make_shared<TamorMessage>();
            copy->forwarded = true;
            copy->level = echo->level + 1;
            copy->fillWithDictionary(m->serialize());
            auto carrier = attachmentOf("message");
            carrier->mess = copy;
            echo->fwd_messages->push_back(copy);
            echo->attachments->push_back(carrier);
            // Messages the copy itself forwards follow at the end, in their order.
            if (copy->attachments) {
                auto& own = *copy->attachments;
                for (auto it = own.begin(); it != own.end();) {
                    if (*it && (*it)->mess) {
                        echo->attachments->push_back(*it);
                        it = own.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
    }
    echo->calculateSize();
    attachments.clear();
    attachmentsObjects.clear();
    echo->attachString = attachString;
    echo->fwdString = forwarded;
    MessagesController::sharedController()->sendMessageWithAttachWithForwarded(
        echo, attachString, forwarded.empty() ? std::nullopt : std::optional<std::string>(forwarded));

    if (MessageField) MessageField->setText("");
    draftChanged();
    attachString.clear();
    if (SendButton) SendButton->setEnabled(false);
    updateAttachScrollForInterfaceOrientation(false, ui::Application::sharedApplication().statusBarOrientation());

    bool newDay = false;
    const auto at = fileMessage(echo, newDay);
    if (ChatTable && at) {
        const bool own = !batch_;
        if (own) openBatch();
        if (batch_) {
            if (newDay) batch_->insertSection(at->section);
            else batch_->insertRow(*at);
            const int before = ChatTable->numberOfSections();
            if (before > 0) batch_->reloadRow({before - 1, 0});
        }
        updateOnlineStatus();
        if (own) closeBatch();
    }
    finishUploadChainUi();
}

void ChatViewController::finishUploadChainUi() {
    if (sending && MessageField) MessageField->textView()->becomeFirstResponder();
    sending = false;
    if (cancelAlert && cancelAlert->isVisible()) cancelAlert->dismissWithClickedButtonIndexAnimated(0, true);
    if (ChatTable) ChatTable->setContentOffsetAnimated({0, 0}, true);
    if (UploadingView) ui::View::animateWithDurationAnimations(0.3, [this] { UploadingView->setAlpha(0); });
    if (MessageField) MessageField->setUserInteractionEnabled(true);
    if (AttachButton) AttachButton->setUserInteractionEnabled(true);
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
}

std::optional<ui::IndexPath> ChatViewController::fileMessage(const std::shared_ptr<TamorMessage>& message, bool& newDay) {
    const std::string key = chatDayKey(message->date.toDouble());
    auto [bucket, made] = dialogHistoryArray.try_emplace(key);
    newDay = made;
    bucket->second.push_back(message);
    sortTouchedAndRebuildKeys({key});
    return indexPathOfMessage(message);
}

// --- Typing

void ChatViewController::messageFieldDidChange() {
    setSendEnabledForContent();
    draftChanged();
    const double now = core::Clock::now();
    if (lastSendActive != 0 && now <= lastSendActive + 2) return;
    if (!MessageField || MessageField->text().empty()) return;
    auto engine = MessagesController::sharedController();
    if (isMultiChat())
        engine->setActivityInChatToUser(currentChat_->chat_id.toInt64(), std::nullopt);
    else if (currentChat_->uid.toInt64() > 0)
        engine->setActivityInChatToUser(std::nullopt, currentChat_->uid.toInt64());
    else
        return;
    lastSendActive = now;
}

bool ChatViewController::messageFieldShouldChange(const std::string& replacement) {
    if (sending) return false;
    auto defaults = core::UserDefaults::standard();
    if (replacement == "\n" && defaults && defaults->boolForKey("SendByEnter")) {
        if (SendButton && SendButton->isEnabled()) SendButtonPressed();
        return false;
    }
    return true;
}

// --- Leaving

void ChatViewController::BackButtonPressed() {
    if (sending) {
        cancelAlert = std::make_shared<ui::AlertView>(
            "", core::Strings::localized("CancelSendig"),
            std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<ChatViewController>(shared_from_this())),
            core::Strings::localized("No"), std::vector<std::string>{core::Strings::localized("Yes")});
        cancelAlert->show();
        return;
    }
    auto keep = shared_from_this();
    forceClose();
    screen_exit::leave(*this);
}

void ChatViewController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) {
    if (&alert != cancelAlert.get()) return;
    auto keep = shared_from_this();
    cancelAlert.reset();
    if (index != 1) return;
    MessagesController::sharedController()->cancelUpload();
    sending = false;
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
    forceClose();
    screen_exit::leave(*this);
}

// --- A failed message

void ChatViewController::failButtonPressedInCell(const std::shared_ptr<TamorMessage>& message, ChatViewCell& cell) {
    errorMessage = message;
    errorIndexPath = indexPathOfMessage(message);
    if (!errorMessage || !errorIndexPath) {
        errorMessage.reset();
        errorIndexPath.reset();
        return;
    }
    auto self = std::static_pointer_cast<ChatViewController>(shared_from_this());
    // The sheet says why, when the service or the network said.
    const std::string why = MessagesController::sharedController()->sendFailureOf(errorMessage);
    std::string title = core::Strings::localized(why.empty() ? "SendError" : "SendErrorBecause");
    if (const size_t at = title.find("%@"); at != std::string::npos) title.replace(at, 2, why);
    shownSheet = std::make_shared<ui::ActionSheet>(
        title, std::static_pointer_cast<ui::ActionSheetDelegate>(self),
        core::Strings::localized("Cancel"), core::Strings::localized("Delete"),
        std::vector<std::string>{core::Strings::localized("TryAgain")});
    shownSheet->setTag(kFailSheetTag);
    if (core::Device::isTablet() && ChatTable)
        shownSheet->showFromRectInViewAnimated(cell.frame(), ChatTable, true);
    else
        shownSheet->showInView(view());
}

void ChatViewController::resendFailedMessage(const std::shared_ptr<TamorMessage>& message) {
    if (!message) return;
    message->isSending = true;
    const std::string oldKey = chatDayKey(message->date.toDouble());
    errorIndexPath = indexPathOfMessage(message);
    if (auto bucket = dialogHistoryArray.find(oldKey); bucket != dialogHistoryArray.end())
        std::erase(bucket->second, message);
    APIStorage::sharedStorage()->deleteMessage(message->mid.toInt64());
    loadedMessages.erase(message->mid.toInt64());
    message->mid = TamorValue();
    // The message stays marked as failed until the service answers the new send: its fail
    // button goes only with a sent message.
    message->date = static_cast<std::int64_t>(std::trunc(serverNow()));
    const std::string fwd = message->fwdString.toString();
    MessagesController::sharedController()->sendMessageWithAttachWithForwarded(
        message, message->attachString.toString(), fwd.empty() ? std::nullopt : std::optional<std::string>(fwd));
    bool newDay = false;
    const auto at = fileMessage(message, newDay);
    if (!ChatTable) return;
    // The old row goes and the new one comes in one change.
    const bool own = !batch_;
    if (own) openBatch();
    if (batch_) {
        if (errorIndexPath) batch_->deleteRow(*errorIndexPath);
        if (at) {
            if (newDay) batch_->insertSection(at->section);
            else batch_->insertRow(*at);
        }
    }
    updateOnlineStatus();
    if (own) closeBatch();
}
