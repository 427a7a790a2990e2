#include "app/CallOnStart.h"

#include "SDK/api/TamorAPIController.h"
#include "calls/CallNotifications.h"
#include "calls/VoipController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "sim/Simulator.h"

namespace app {

void callOnStart(std::int64_t uid, sim::Simulator* embedded, const std::string& mediaServer) {
    if (!TamorAPIController::Instance()->isSignedIn()) {
        core::logError("--call: not signed in, no call placed");
        return;
    }
    if (embedded) {
        sim::Json settings = {{"auto_answer", true}};
        if (!mediaServer.empty()) settings["rtmp_url"] = mediaServer;
        embedded->control("voip", settings);
    }
    static const int owner = 0;
    auto& center = core::NotificationCenter::defaultCenter();
    for (const char* name : {callnotes::kCallDidAccepted, callnotes::kCallDidInited, callnotes::kCallDidDeclined}) {
        center.addObserver(&owner, name, [](const core::Notification& n) { core::logInfo("call state: " + n.name); });
    }
    VoipController::sharedController()->startVoipWithUser(uid);
}

}  // namespace app
