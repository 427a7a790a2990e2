// Uploading the photos and videos a composed message carries: an upload address from the
// service, a multipart POST of the file there (its progress posted as it goes), and for photos
// a save call that turns the upload into a photo the message can name.
//
// One transfer is tracked at a time (wallUploadOperation); the path fields say whether an
// upload of that kind is still wanted, and a number per upload tells a replaced upload's late
// steps from the current one's, so a result is never reported for the wrong file.
#include <utility>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessageUploads.h"
#include "messaging/MessagesController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Url.h"

namespace {

// Who asked for the upload of each kind now under way, and who asks for the next one (set just
// before the engine starts it). Main thread only, like the engine.
struct Requesters {
    std::string photo, video, nextPhoto, nextVideo;
};
Requesters& requesters() {
    static Requesters r;
    return r;
}

core::Json tagged(const std::string& requester) { return core::Json{{message_uploads::kRequesterKey, requester}}; }

void photoUploadFailed() {
    core::NotificationCenter::defaultCenter().post(kImageDidUploaded, nullptr, tagged(requesters().photo));
}
void videoUploadFailed() {
    core::NotificationCenter::defaultCenter().postValue(kVideoDidUploaded, nullptr, tagged(requesters().video));
}

}  // namespace

void message_uploads::uploadImage(MessagesController& engine, const std::string& path, const std::string& requester) {
    requesters().nextPhoto = requester;
    engine.uploadImage(path);
}

void message_uploads::uploadVideo(MessagesController& engine, const std::string& path,
                                  const std::optional<std::int64_t>& dialogId, const std::string& requester) {
    requesters().nextVideo = requester;
    engine.uploadVideoToDialog(path, dialogId);
}

std::string message_uploads::requesterOf(const core::Notification& n) {
    if (!n.userInfo.is_object()) return {};
    auto it = n.userInfo.find(kRequesterKey);
    return it != n.userInfo.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool MessagesController::photoUploadIsCurrent(std::uint64_t serial) const {
    return serial == photoUploadSerial_ && uploadingImage.has_value();
}

bool MessagesController::videoUploadIsCurrent(std::uint64_t serial) const {
    return serial == videoUploadSerial_ && uploadingVideo.has_value();
}

void MessagesController::photoUploadDidEnd() {
    uploadingImage.reset();
    photoUploadFailed();
}

void MessagesController::videoUploadDidEnd() {
    uploadingVideo.reset();
    videoUploadFailed();
}

bool MessagesController::startUploadTransfer(const std::string& url, const char* partName, const std::string& path,
                                             UploadDone done, UploadFailed failed) {
    auto client = TamorAPIController::Instance();
    bool attached = false;
    net::Error error;
    net::Request request = client->multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
        "POST", "", nullptr,
        [&](TamorStreamingMultipartFormData& form) {
            attached = form.appendPartWithFileURLNameError(net::url::fileURLWithPath(path), partName, &error);
        },
        url);
    if (!attached) {
        core::logWarning(std::string("upload: cannot read the file for \"") + partName + "\": " + error.description());
        return false;
    }
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    auto operation = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
        std::move(request), nullptr,
        [weak, done](const net::Request&, const std::optional<net::Response>&, const std::optional<core::Json>& json) {
            if (weak.lock()) done(json);
        },
        [weak, failed](const net::Request& r, const std::optional<net::Response>&, const net::Error& e,
                       const std::optional<core::Json>&) {
            core::logWarning("upload to " + core::redactUrl(r.url()) + " failed: " + e.description());
            if (weak.lock()) failed();
        });
    std::weak_ptr<TamorHTTPRequestOperation> weakOperation = operation;
    const std::string requester = partName == std::string("photo") ? requesters().photo : requesters().video;
    operation->setUploadProgressBlock([weak, weakOperation, requester](long, std::int64_t sent, std::int64_t expected) {
        auto engine = weak.lock();
        auto self = weakOperation.lock();
        // Only the tracked transfer reports, and only while the size to send is known.
        if (!engine || !self || engine->wallUploadOperation != self || expected <= 0) return;
        core::NotificationCenter::defaultCenter().postValue(
            kPhotoMessageUploadingProgressChanged, static_cast<double>(sent) / static_cast<double>(expected),
            tagged(requester));
    });
    // A new upload replaces the reference without stopping an earlier transfer.
    wallUploadOperation = operation;
    client->enqueueHTTPRequestOperation(operation);
    return true;
}

// --- Photos

void MessagesController::uploadImage(const std::string& path) {
    uploadingImage = path;
    requesters().photo = std::exchange(requesters().nextPhoto, std::string());
    const std::uint64_t serial = ++photoUploadSerial_;
    auto request = std::make_shared<photos_getMessagesUploadServer_req>();
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak, serial](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->photoUploadServerDidAnswer(r, serial);
    });
    request->setDidFailedBlock([weak, serial](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        if (auto engine = weak.lock(); engine && engine->photoUploadIsCurrent(serial))
            photoUploadFailed();
    });
    sendRequest(request);
}

void MessagesController::photoUploadServerDidAnswer(const std::shared_ptr<TamorRequest>& request,
                                                    std::uint64_t serial) {
    if (!photoUploadIsCurrent(serial)) return;  // cancelled or replaced
    auto answer = request->responseAs<photos_getMessagesUploadServer_res>();
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    const bool started =
        answer && answer->isSuccess() && !answer->upload_url.emptyText() &&
        startUploadTransfer(
            answer->upload_url.toString(), "photo", *uploadingImage,
            [weak, serial](const std::optional<core::Json>& json) {
                if (auto engine = weak.lock()) engine->photoTransferDidFinish(json, serial);
            },
            [weak, serial] {
                if (auto engine = weak.lock(); engine && engine->photoUploadIsCurrent(serial)) engine->photoUploadDidEnd();
            });
    if (!started) photoUploadDidEnd();
}

void MessagesController::photoTransferDidFinish(const std::optional<core::Json>& json, std::uint64_t serial) {
    if (!photoUploadIsCurrent(serial) || !wallUploadOperation) return;
    // "[]" is the upload server's word for "no photo arrived"; no answer at all says the same.
    const core::Json* photo = json ? core::jsonFind(*json, "photo") : nullptr;
    if (!photo || photo->is_null() || (photo->is_string() && photo->get<std::string>() == "[]")) {
        photoUploadDidEnd();
        return;
    }
    auto save = std::make_shared<photos_saveMessagesPhoto_req>();
    save->photo = *photo;
    if (const core::Json* hash = core::jsonFind(*json, "hash")) save->hash = *hash;
    if (const core::Json* server = core::jsonFind(*json, "server")) save->server = *server;
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    save->setDidFinishBlock([weak, serial](const std::shared_ptr<TamorRequest>& r) {
        auto engine = weak.lock();
        if (!engine || !engine->photoUploadIsCurrent(serial) || !engine->wallUploadOperation) return;
        auto saved = r->responseAs<photos_saveMessagesPhoto_res>();
        if (saved && saved->isSuccess() && !saved->pid.empty())
            core::NotificationCenter::defaultCenter().post(kImageDidUploaded, saved, tagged(requesters().photo));
        else
            photoUploadFailed();
    });
    save->setDidFailedBlock([weak, serial](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        if (auto engine = weak.lock(); engine && engine->photoUploadIsCurrent(serial))
            photoUploadFailed();
    });
    sendRequest(save);
}

// --- Videos

void MessagesController::uploadVideoToDialog(const std::string& path, const std::optional<std::int64_t>& dialogId) {
    uploadingVideo = path;
    requesters().video = std::exchange(requesters().nextVideo, std::string());
    const std::uint64_t serial = ++videoUploadSerial_;
    auto request = std::make_shared<video_save_req>();
    if (dialogId) {
        request->dialog_id = *dialogId;
        request->privacy_view = 3;
    }
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak, serial](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->videoSaveDidAnswer(r, serial);
    });
    request->setDidFailedBlock([weak, serial](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        if (auto engine = weak.lock(); engine && engine->videoUploadIsCurrent(serial)) engine->videoUploadDidEnd();
    });
    sendRequest(request);
}

void MessagesController::videoSaveDidAnswer(const std::shared_ptr<TamorRequest>& request, std::uint64_t serial) {
    if (!videoUploadIsCurrent(serial)) return;
    auto answer = request->responseAs<video_save_res>();
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    const bool started =
        answer && answer->isSuccess() && !answer->upload_url.emptyText() &&
        startUploadTransfer(
            answer->upload_url.toString(), "video_file", *uploadingVideo,
            [weak, serial, owner = answer->owner_id, vid = answer->vid](const std::optional<core::Json>& json) {
                if (auto engine = weak.lock()) engine->videoTransferDidFinish(json, serial, owner, vid);
            },
            [weak, serial] {
                if (auto engine = weak.lock(); engine && engine->videoUploadIsCurrent(serial)) engine->videoUploadDidEnd();
            });
    if (!started) videoUploadDidEnd();
}

void MessagesController::videoTransferDidFinish(const std::optional<core::Json>& json, std::uint64_t serial,
                                                const TamorValue& ownerId, const TamorValue& vid) {
    if (!videoUploadIsCurrent(serial)) return;
    const core::Json* size = json && json->is_object() ? core::jsonFind(*json, "size") : nullptr;
    if (size && !size->is_null() && core::jsonToInt64(*size) != 0) {
        core::NotificationCenter::defaultCenter().postValue(
            kVideoDidUploaded, core::Json{{"owner", ownerId.json()}, {"vid", vid.json()}}, tagged(requesters().video));
        return;
    }
    videoUploadDidEnd();
}

void MessagesController::cancelUpload() {
    // Both kinds are forgotten, so no late answer of either is reported or started.
    uploadingImage.reset();
    uploadingVideo.reset();
    if (wallUploadOperation) wallUploadOperation->cancel();
    wallUploadOperation.reset();
}
