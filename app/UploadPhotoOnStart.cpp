#include "app/UploadPhotoOnStart.h"

#include <filesystem>
#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "app/SendOnStart.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace app {

namespace {

constexpr int kProgressSteps = 4;

void upload(std::int64_t uid, const std::string& path) {
    const std::string what = "photo " + std::filesystem::path(path).filename().string();
    auto& center = core::NotificationCenter::defaultCenter();
    // Each quarter of the file is logged once, however many progress reports arrive.
    auto logged = std::make_shared<int>(0);
    center.addObserver(logged.get(), kPhotoMessageUploadingProgressChanged, [what, logged](const core::Notification& n) {
        const int step = static_cast<int>(core::jsonToDouble(n.value) * kProgressSteps);
        if (step <= *logged) return;
        *logged = step;
        core::logInfo(what + ": " + std::to_string(100 * step / kProgressSteps) + "% sent");
    });
    center.addObserver(logged.get(), kImageDidUploaded, [uid, what, logged](const core::Notification& n) {
        core::NotificationCenter::defaultCenter().removeObserver(logged.get());
        auto saved = n.objectAs<photos_saveMessagesPhoto_res>();
        if (!saved) {
            core::logError(what + ": the upload failed; nothing sent");
            return;
        }
        const std::string attach = "photo" + saved->owner_id.toString() + "_" + saved->pid.toString();
        core::logInfo(what + ": uploaded as " + attach);
        sendMessageAndLog(uid, "", attach);
    });
    MessagesController::sharedController()->uploadImage(path);
}

}  // namespace

void uploadPhotoOnStart(std::int64_t uid, const std::string& path) {
    if (!TamorAPIController::Instance()->isSignedIn()) {
        core::logError("--upload-photo: not signed in, nothing sent");
        return;
    }
    afterFirstDialogsPage([uid, path] { upload(uid, path); });
}

}  // namespace app
