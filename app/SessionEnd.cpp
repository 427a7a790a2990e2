#include "app/SessionEnd.h"

#include "app/CommentsOnStart.h"
#include "app/GroupsNewsOnStart.h"
#include "calls/VoipController.h"
#include "platform/core/Log.h"

namespace app {

void endSessionWork() {
    auto calls = VoipController::sharedController();
    if (calls->callInProgress() || !calls->callOver()) calls->hangupCall();
    closeNewsLists();
    closeCommentsOnStart();
    core::logInfo("session ended: stores emptied, player and timers stopped");
}

}  // namespace app
