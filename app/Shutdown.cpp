#include "app/Shutdown.h"

#include "app/CallOnStart.h"
#include "audio/AVPlayerCacheLayer.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkThread.h"

namespace app {

void shutDown() {
    // A call's media threads use the engine and the sound device: they end first.
    endCallsForExit();
    // No transfer may finish now and hand work to a queue being stopped.
    net::NetworkThread::shared().stop();
    if (auto relay = AVPlayerCacheLayer::existingInstance()) relay->stopProxyLayer();
    // Queued work runs to its end (a cache write among it), then each thread is joined.
    core::DispatchQueue::stopAll();
    core::logInfo("every thread stopped");
}

}  // namespace app
