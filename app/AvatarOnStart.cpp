#include "app/AvatarOnStart.h"

#include <memory>
#include <string>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/FriendsMethods.h"
#include "platform/core/Log.h"
#include "platform/ui/View.h"
#include "views/TamorImageLoader.h"
#include "views/TamorImageLoaderTarget.h"

namespace app {

namespace {

// The settings screen's avatar shape.
const char* const kAvatarFilter = "10_49_49_aspfill";

void logAvatar(const gfx::Image& image, const std::string& source) {
    if (image.isNull()) {
        core::logWarning("avatar: not loaded");
        return;
    }
    core::logInfo("avatar: " + std::to_string(image.pixelWidth()) + " x " + std::to_string(image.pixelHeight()) +
                  " from " + source);
}

// Stands where the settings screen's avatar would: hears the outcome, then lets go.
class AvatarProbe : public ui::View, public TamorImageLoaderTarget {
public:
    void setImageForKey(const gfx::Image& image, const std::string&) override {
        logAvatar(image, source);
        keepAlive.reset();
    }
    std::string source = "network";
    std::shared_ptr<AvatarProbe> keepAlive;
};

void showAvatar(const std::string& url) {
    auto loader = TamorImageLoader::Instance();
    auto probe = std::make_shared<AvatarProbe>();
    gfx::Image cached = loader->getImageFromMemoryForImageViewAndFilterCancel(url, probe, kAvatarFilter, true);
    if (!cached.isNull()) {
        logAvatar(cached, "memory");
        return;
    }
    probe->keepAlive = probe;
    std::string key = TamorImageLoader::memoryKey(url, kAvatarFilter);
    std::weak_ptr<AvatarProbe> weak = probe;
    loader->setLoadObserver([weak, key](const std::string& loaded, const std::string& source, const gfx::Image&) {
        if (loaded != key) return;
        if (auto p = weak.lock()) p->source = source;
        TamorImageLoader::Instance()->setLoadObserver(nullptr);
    });
    loader->loadImageAndImageViewAndFilterCancel(url, probe, kAvatarFilter, true);
}

}  // namespace

void loadAvatarOnStart() {
    auto api = TamorAPIController::Instance();
    if (!api->isSignedIn()) return;
    auto request = std::make_shared<users_get_req>();
    request->uids = api->user_id;
    request->fields = "photo_rec,photo_medium_rec";
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<users_get_res>();
        if (!answer || !answer->users || answer->users->empty()) {
            core::logWarning("avatar: the profile did not come");
            return;
        }
        const auto& user = answer->users->front();
        std::string url = user->photo_medium_rec.isString() ? user->photo_medium_rec.toString() : user->photo_rec.toString();
        if (url.empty()) {
            core::logWarning("avatar: the profile names no photo");
            return;
        }
        showAvatar(url);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error& error) {
        core::logWarning("avatar: the profile did not come: " + error.description());
    });
    api->sendRequest(request);
}

}  // namespace app
