// Sending a post: the new photos and videos upload one after another (each carrying this
// composer's key, so another screen's upload finishing meanwhile is not taken for ours), their
// references and those of the attached objects are joined, and a local post is handed to the
// contacts data layer, which sends it; the opener shows the local post at once.
#include <cmath>
#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "media/MediaController.h"
#include "messaging/MessageUploads.h"
#include "messaging/MessagesController.h"
#include "people/ContactsController.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "shell/MainViewController.h"
#include "views/ComposedText.h"
#include "walls/NewWallPostViewController.h"

namespace {

using Type = TamorAttachmentObjectType;

bool isUpload(Type t) { return t == Type::NewPhoto || t == Type::NewVideo; }

std::string documentsFile(const std::string& guid, const char* suffix) {
    return (std::filesystem::path(MainViewController::defaultDocumentsPath()) / (guid + suffix)).string();
}

std::shared_ptr<TamorAttachment> attachmentOf(const char* type) {
    auto a = std::make_shared<TamorAttachment>();
    if (type) a->type = type;
    return a;
}

void append(std::optional<std::string>& list, const std::string& item) {
    if (!list) list.emplace();
    if (!list->empty()) *list += ",";
    *list += item;
}

}  // namespace

std::string NewWallPostViewController::postText(const std::string& text) { return composed_text::normalized(text); }

void NewWallPostViewController::SendButtonPressed() {
    if (sending || closed_) return;
    const std::string text = MessageField ? MessageField->text() : std::string();
    if (text.empty() && attachments.empty()) return;
    if (attachments.empty()) {
        sendMessage();
        return;
    }
    attachString = std::string();
    attachmentsObjects.clear();
    if (!uploads.start(attachments, isUpload)) {
        addNonUploadAttachments();
        sendMessage();
        return;
    }
    ui::Application::sharedApplication().setIdleTimerDisabled(true);
    sending = true;
    if (UploadingProgress) UploadingProgress->setProgress(0);
    if (UploadingView) {
        // The panel covers the strip: the list stays as the uploads index it.
        AttachScroll->setAlpha(1);
        ui::View::animateWithDurationAnimations(0.3, [this] { UploadingView->setAlpha(1); });
    }
    uploadAttachment();
    if (SendButton) SendButton->setEnabled(false);
    setInputsEnabled(false);
    if (MessageField) MessageField->resignFirstResponder();
}

void NewWallPostViewController::setInputsEnabled(bool on) {
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{MessageField, SettingsButton, MapButton,
                                                                          CameraButton, PlusButton, AttachScroll})
        if (v) v->setUserInteractionEnabled(on);
}

void NewWallPostViewController::uploadAttachment() {
    if (uploads.index() < 0 || uploads.index() >= static_cast<int>(attachments.size())) return;
    const auto& a = attachments[static_cast<std::size_t>(uploads.index())];
    if (a->type == Type::NewPhoto) {
        const TamorValue owner = ownerGroup ? TamorValue(-ownerGroup->gid.toInt64()) : ownerUser->uid;
        MediaController::sharedController()->uploadPhotoToWallToUid(documentsFile(a->path.toString(), "_full.jpg"),
                                                                    owner, guid_);
    } else if (a->type == Type::NewVideo) {
        // Saved to the member's own videos, for no conversation.
        message_uploads::uploadVideo(*MessagesController::sharedController(), a->path.toString(), std::nullopt, guid_);
    }
}

void NewWallPostViewController::photoWallUploadingProgressChanged(const core::Notification& n) {
    if (!sending || message_uploads::requesterOf(n) != guid_ || !UploadingProgress || uploads.total() <= 0) return;
    if (!n.value.is_number()) return;
    UploadingProgress->setProgress(uploads.progress(n.value.get<double>()));
}

void NewWallPostViewController::imageDidUploaded(const core::Notification& n) {
    if (!sending || closed_ || message_uploads::requesterOf(n) != guid_) return;
    auto saved = n.objectAs<photos_saveWallPhoto_res>();
    if (!saved || !saved->photos || saved->photos->empty() || !saved->photos->front()) {
        uploadFailed();
        return;
    }
    const auto photo = saved->photos->front();
    const bool more = uploads.next(attachments, isUpload);
    if (UploadingProgress) UploadingProgress->setProgress(uploads.progress());
    append(attachString, "photo" + photo->owner_id.toString() + "_" + photo->pid.toString());
    auto echo = attachmentOf("photo");
    echo->photo = photo;
    attachmentsObjects.push_back(echo);
    if (!more) {
        addNonUploadAttachments();
        sendMessage();
        sending = false;
    } else {
        uploadAttachment();
    }
}

void NewWallPostViewController::videoDidUploaded(const core::Notification& n) {
    if (!sending || closed_ || message_uploads::requesterOf(n) != guid_) return;
    if (!n.value.is_object()) {
        uploadFailed();
        return;
    }
    const bool more = uploads.next(attachments, isUpload);
    if (UploadingProgress) UploadingProgress->setProgress(uploads.progress());
    const TamorValue owner(n.value.value("owner", core::Json()));
    const TamorValue vid(n.value.value("vid", core::Json()));
    append(attachString, "video" + owner.toString() + "_" + vid.toString());
    auto echo = attachmentOf("video");
    echo->video = std::make_shared<TamorVideo>();
    echo->video->owner_id = owner;
    echo->video->vid = vid;
    attachmentsObjects.push_back(echo);
    if (!more) {
        addNonUploadAttachments();
        sendMessage();
        sending = false;
    } else {
        uploadAttachment();
    }
}

void NewWallPostViewController::uploadFailed() {
    if (UploadingView) ui::View::animateWithDurationAnimations(0.3, [this] { UploadingView->setAlpha(0); });
    showAlert(core::Strings::localized("SendMessageError"));
    // The next send starts over and uploads every new photo and video again.
    attachString = std::string();
    attachmentsObjects.clear();
    uploads.rewind(attachments, isUpload);
    sending = false;
    if (SendButton) SendButton->setEnabled(true);
    setInputsEnabled(true);
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
}

void NewWallPostViewController::addNonUploadAttachments() {
    for (const auto& a : attachments) {
        std::shared_ptr<TamorAttachment> echo;
        switch (a->type) {
            case Type::Audio:
                echo = attachmentOf("audio");
                echo->audio = a->object<TamorAudio>();
                break;
            case Type::Photo:
                echo = attachmentOf("photo");
                echo->photo = a->object<TamorPhoto>();
                break;
            case Type::Video:
                echo = attachmentOf("video");
                if (auto v = a->object<TamorVideo>()) {
                    echo->video = std::make_shared<TamorVideo>();
                    echo->video->title = v->title;
                    echo->video->duration = v->duration;
                    echo->video->vid = v->vid;
                    echo->video->owner_id = v->owner_id;
                    echo->video->image = v->image;
                }
                break;
            case Type::Document:
                echo = attachmentOf("doc");
                echo->doc = a->object<TamorDocument>();
                break;
            default: continue;
        }
        append(attachString, a->attachString.toString());
        attachmentsObjects.push_back(echo);
    }
}

void NewWallPostViewController::sendMessage() {
    const TamorValue me(TamorAPIController::Instance()->user_id);
    auto post = std::make_shared<TamorPost>();
    post->from_id = postFromGroup && ownerGroup ? TamorValue(-ownerGroup->gid.toInt64()) : me;
    post->to_id = ownerGroup ? TamorValue(-ownerGroup->gid.toInt64()) : ownerUser ? ownerUser->uid : me;
    post->text = postText(MessageField ? MessageField->text() : std::string());
    if (MapViewSwitch && MapViewSwitch->isOn() && lt && ln) {
        post->geo = std::make_shared<TamorGeo>();
        post->geo->latitude = *lt;
        post->geo->longitude = *ln;
        auto place = attachmentOf(nullptr);
        place->geo = post->geo;
        attachmentsObjects.push_back(place);
    }
    if (!attachmentsObjects.empty()) post->attachments = attachmentsObjects;
    post->date = static_cast<std::int64_t>(std::floor(core::Clock::now()));
    if (postFromGroupSign) post->signer_id = me;
    post->calculateSize();
    post->comments = std::make_shared<TamorComments>();
    post->comments->can_post = 1;
    post->comments->count = 0;
    post->likes = std::make_shared<TamorLikes>();
    post->likes->can_like = 1;
    post->likes->count = 0;
    post->likes->user_likes = 0;
    ContactsController::sharedController()->addWallPostWithAttachmentsWithServicesForOnlyFriendsSign(
        post, attachString, exportToTwitter ? std::optional<std::string>("twitter") : std::nullopt,
        onlyFriends ? 1 : 0, postFromGroupSign && postFromGroup);
    if (auto d = delegate.lock()) d->postDidSended(post);
    handedOver_ = true;
    deletePickedFiles();
    attachments.clear();
    attachmentsObjects.clear();
    if (MessageField) MessageField->setText("");
    attachString = std::string();
    if (SendButton) SendButton->setEnabled(false);
    if (cancelAlert) {
        auto alert = cancelAlert;
        cancelAlert.reset();
        alert->dismissWithClickedButtonIndexAnimated(0, true);
    }
    sending = false;
    cancelButtonPressed();
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
}

void NewWallPostViewController::deletePickedFiles() {
    for (const auto& a : attachments) {
        if (a->type != Type::NewPhoto) continue;
        std::error_code ignored;
        std::filesystem::remove(documentsFile(a->path.toString(), "_full.jpg"), ignored);
        std::filesystem::remove(documentsFile(a->path.toString(), "_preview.jpg"), ignored);
    }
}
