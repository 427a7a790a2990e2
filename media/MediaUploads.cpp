// The upload flows of the media data layer: a signed call for an upload address, a multipart
// POST of the file there, and a signed save call (a video is saved first and sent second).
#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "messaging/MessageUploads.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Url.h"
#include "views/LoadingView.h"

namespace {

using RequestPtr = MediaController::RequestPtr;

void announce(const char* name, core::ObjectPtr object = nullptr, core::Json userInfo = nullptr) {
    core::NotificationCenter::defaultCenter().post(name, std::move(object), std::move(userInfo));
}

// The upload server's answer handed on unchanged, whatever the kind of each value.
void copyFields(const core::Json& answer, std::initializer_list<std::pair<TamorParam*, const char*>> fields) {
    for (auto [param, key] : fields)
        if (const core::Json* value = core::jsonFind(answer, key); value && !value->is_null()) *param = *value;
}

// The upload address of a first call's answer, or empty (a service error carries none).
template <class R>
std::string uploadURLOf(const RequestPtr& request) {
    auto answer = request->responseAs<R>();
    return answer ? answer->upload_url.toString() : std::string();
}

void forget(std::optional<std::string>& field, const std::string& path) {
    if (field == path) field.reset();
}

}  // namespace

std::shared_ptr<TamorHTTPRequestOperation> MediaController::transfer(
    const std::string& uploadURL, const std::string& partName, const std::string& path,
    std::function<void(std::optional<core::Json>)> done, std::function<void(std::int64_t, std::int64_t)> progress) {
    if (transfer_) return transfer_(uploadURL, partName, path, std::move(done), std::move(progress));
    auto client = TamorAPIController::Instance();
    bool attached = false;
    net::Error error;
    net::Request upload = client->multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
        "POST", "", nullptr,
        [&](TamorStreamingMultipartFormData& form) {
            attached = form.appendPartWithFileURLNameError(net::url::fileURLWithPath(path), partName, &error);
        },
        uploadURL);
    if (!attached) {
        core::logWarning("media upload: cannot read the file: " + error.description());
        done(std::nullopt);
        return nullptr;
    }
    auto operation = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
        std::move(upload), nullptr,
        [done](const net::Request&, const std::optional<net::Response>&, const std::optional<core::Json>& json) {
            done(json && json->is_object() ? json : std::nullopt);
        },
        [done](const net::Request& r, const std::optional<net::Response>&, const net::Error& e,
               const std::optional<core::Json>&) {
            core::logWarning("media upload to " + core::redactUrl(r.url()) + " failed: " + e.description());
            done(std::nullopt);
        });
    if (progress)
        operation->setUploadProgressBlock([progress](long, std::int64_t sent, std::int64_t expected) {
            progress(sent, expected);
        });
    client->enqueueHTTPRequestOperation(operation);
    return operation;
}

// --- Album photo

void MediaController::uploadPhotoToAlbumAndGroup(const std::string& path, const TamorValue& album,
                                                 const TamorValue& group) {
    uploadingPhoto = path;
    auto first = std::make_shared<photos_getUploadServer_req>();
    if (!album.empty()) first->aid = album.json();
    if (!group.empty()) first->gid = group.json();
    std::weak_ptr<MediaController> weak = self<MediaController>();
    first->setDidFinishBlock([weak, path](const RequestPtr& r) {
        auto controller = weak.lock();
        if (!controller) return;
        const std::string url = uploadURLOf<photos_getUploadServer_res>(r);
        auto done = [weak, r, path](std::optional<core::Json> answer) {
            auto controller = weak.lock();
            if (!controller) return;
            if (!answer) {
                forget(controller->uploadingPhoto, path);
                announce(kPhotoAlbumDidFinishUploading);
                return;
            }
            controller->albumPhotoDidTransfer(answer, r);
        };
        if (url.empty()) return done(std::nullopt);
        controller->transfer(url, kAlbumPhotoPart, path, done, [](std::int64_t sent, std::int64_t expected) {
            if (expected > 0)
                LoadingView::sharedLoadingView()->setProgress(static_cast<double>(sent) /
                                                              static_cast<double>(expected));
        });
    });
    first->setDidFailedBlock([](const RequestPtr&, const core::Error&) { announce(kPhotoAlbumDidFinishUploading); });
    send(first);
}

void MediaController::albumPhotoDidTransfer(const std::optional<core::Json>& answer, const RequestPtr& first) {
    auto save = std::make_shared<photos_save_req>();
    copyFields(*answer, {{&save->photos_list, "photos_list"}, {&save->hash, "hash"}, {&save->server, "server"}});
    auto asked = std::static_pointer_cast<photos_getUploadServer_req>(first);
    if (asked->gid.isSet()) save->gid = *asked->gid.value();
    if (auto server = first->responseAs<photos_getUploadServer_res>(); server && !server->aid.empty())
        save->aid = server->aid.json();
    save->setDidFinishBlock([](const RequestPtr& r) { announce(kPhotoAlbumDidFinishUploading, r->response); });
    save->setDidFailedBlock([](const RequestPtr&, const core::Error&) { announce(kPhotoAlbumDidFinishUploading); });
    send(save);
}

// --- Wall photo

bool MediaController::wallFlowCurrent(std::uint64_t flow) const {
    return flow > wallCancelledThrough_ && uploadingPhoto.has_value();
}

void MediaController::uploadPhotoToWallToUid(const std::string& path, const TamorValue& owner,
                                             const std::string& requester) {
    uploadingPhoto = path;
    const std::uint64_t flow = ++wallFlow_;
    // Every answer and progress step names who asked, so a screen takes only its own.
    const core::Json tag = {{message_uploads::kRequesterKey, requester}};
    auto first = std::make_shared<photos_getWallUploadServer_req>();
    if (owner.toInt64() > 0) first->uid = owner.json();
    else first->gid = -owner.toInt64();
    std::weak_ptr<MediaController> weak = self<MediaController>();
    first->setDidFinishBlock([weak, path, flow, tag](const RequestPtr& r) {
        auto controller = weak.lock();
        if (!controller || !controller->wallFlowCurrent(flow)) return;
        const std::string url = uploadURLOf<photos_getWallUploadServer_res>(r);
        auto done = [weak, r, path, flow, tag](std::optional<core::Json> answer) {
            auto controller = weak.lock();
            if (!controller || !controller->wallFlowCurrent(flow)) return;
            if (!answer) {
                forget(controller->uploadingPhoto, path);
                announce(kPhotoWallDidFinishUploading, nullptr, tag);
                return;
            }
            controller->wallPhotoDidTransfer(answer, r, flow, tag);
        };
        if (url.empty()) {
            forget(controller->uploadingPhoto, path);
            announce(kPhotoWallDidFinishUploading, nullptr, tag);
            return;
        }
        auto operation = controller->transfer(url, kWallPhotoPart, path, done,
                                              [tag](std::int64_t sent, std::int64_t expected) {
                                                  if (expected <= 0) return;
                                                  core::NotificationCenter::defaultCenter().postValue(
                                                      kPhotoWallUploadingProgressChanged,
                                                      static_cast<double>(sent) / static_cast<double>(expected), tag);
                                              });
        if (operation && controller->wallFlowCurrent(flow)) controller->wallUploadOperation = operation;
    });
    first->setDidFailedBlock([tag](const RequestPtr&, const core::Error&) {
        announce(kPhotoWallDidFinishUploading, nullptr, tag);
    });
    send(first);
}

void MediaController::wallPhotoDidTransfer(const std::optional<core::Json>& answer, const RequestPtr& first,
                                           std::uint64_t flow, const core::Json& tag) {
    auto save = std::make_shared<photos_saveWallPhoto_req>();
    copyFields(*answer, {{&save->photo, "photo"}, {&save->hash, "hash"}, {&save->server, "server"}});
    auto asked = std::static_pointer_cast<photos_getWallUploadServer_req>(first);
    if (asked->gid.isSet()) save->gid = *asked->gid.value();
    if (asked->uid.isSet()) save->uid = *asked->uid.value();
    std::weak_ptr<MediaController> weak = self<MediaController>();
    save->setDidFinishBlock([weak, flow, tag](const RequestPtr& r) {
        auto controller = weak.lock();
        if (controller && controller->wallFlowCurrent(flow))
            announce(kPhotoWallDidFinishUploading, r->response, tag);
    });
    save->setDidFailedBlock([tag](const RequestPtr&, const core::Error&) {
        announce(kPhotoWallDidFinishUploading, nullptr, tag);
    });
    send(save);
}

void MediaController::cancelWallUpload() {
    uploadingPhoto.reset();
    wallCancelledThrough_ = wallFlow_;
    if (wallUploadOperation) wallUploadOperation->cancel();
    wallUploadOperation.reset();
}

// --- Audio

void MediaController::uploadAudio(const std::string& path) {
    uploadingAudio = path;
    auto first = std::make_shared<audio_getUploadServer_req>();
    std::weak_ptr<MediaController> weak = self<MediaController>();
    first->setDidFinishBlock([weak, path](const RequestPtr& r) {
        auto controller = weak.lock();
        if (!controller) return;
        auto done = [weak, path](std::optional<core::Json> answer) {
            auto controller = weak.lock();
            if (!controller) return;
            if (!answer) {
                forget(controller->uploadingAudio, path);
                announce(kAudioDidFinishUploading);
                return;
            }
            auto save = std::make_shared<audio_save_req>();
            copyFields(*answer, {{&save->audio, "audio"}, {&save->hash, "hash"}, {&save->server, "server"}});
            save->setDidFinishBlock([](const RequestPtr& s) { announce(kAudioDidFinishUploading, s->response); });
            save->setDidFailedBlock([](const RequestPtr&, const core::Error&) { announce(kAudioDidFinishUploading); });
            controller->send(save);
        };
        const std::string url = uploadURLOf<audio_getUploadServer_res>(r);
        if (url.empty()) return done(std::nullopt);
        controller->transfer(url, kAudioPart, path, done, nullptr);
    });
    first->setDidFailedBlock([](const RequestPtr&, const core::Error&) { announce(kAudioDidFinishUploading); });
    send(first);
}

// --- Video: the save call registers the video and answers where to send it.

void MediaController::uploadVideoToGroupWithPrivacy(const std::string& path, const TamorValue& group,
                                                    const TamorValue& privacy) {
    uploadingVideo = path;
    auto first = std::make_shared<video_save_req>();
    if (!privacy.empty()) {
        first->privacy_view = privacy.json();
        first->privacy_comment = privacy.json();
    }
    if (!group.empty()) first->gid = group.json();
    std::weak_ptr<MediaController> weak = self<MediaController>();
    first->setDidFinishBlock([weak, path](const RequestPtr& r) {
        auto controller = weak.lock();
        if (!controller) return;
        auto done = [weak, path, r](std::optional<core::Json> answer) {
            auto controller = weak.lock();
            if (!controller) return;
            if (!answer) {
                forget(controller->uploadingVideo, path);
                announce(kVideoDidFinishUploading);
                return;
            }
            announce(kVideoDidFinishUploading, r->response);
        };
        const std::string url = uploadURLOf<video_save_res>(r);
        if (url.empty()) return done(std::nullopt);
        controller->transfer(url, kVideoPart, path, done, nullptr);
    });
    first->setDidFailedBlock([](const RequestPtr&, const core::Error&) { announce(kVideoDidFinishUploading); });
    send(first);
}
