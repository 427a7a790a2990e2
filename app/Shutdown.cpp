#include "app/Shutdown.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/transport/TamorImageRequestOperation.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "app/CallOnStart.h"
#include "audio/AVPlayerCacheLayer.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkThread.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"

namespace app {

void shutDown() {
    // A call's media threads use the engine and the sound device: they end first.
    endCallsForExit();
    // Open screens close as at logout, so that each writes what the member was composing while
    // the cache still takes writes; its queue runs them before it stops below.
    if (auto phone = MainViewController::Instance()) phone->closeOpenScreens();
    if (auto tablet = iPadMainViewController::Instance()) tablet->closeOpenScreens();
    // Calls still in flight are cancelled and let go while the network thread can still end
    // their transfers: the controller lives on past main, and must hold none of them then.
    TamorAPIController::Instance()->cancelAllRequests();
    // No transfer may finish now and hand work to a queue being stopped.
    net::NetworkThread::shared().stop();
    if (auto relay = AVPlayerCacheLayer::existingInstance()) relay->stopProxyLayer();
    // Answers not yet parsed and laid out, and pictures not yet decoded, have nobody left to
    // show them to: they are dropped, not finished, so the end does not wait for them.
    TamorJSONRequestOperation::processingQueue().discardPending();
    TamorImageRequestOperation::processingQueue().discardPending();
    // What else is queued runs to its end (a cache write among it), then each thread is joined.
    core::DispatchQueue::stopAll();
    core::logInfo("every thread stopped");
}

}  // namespace app
