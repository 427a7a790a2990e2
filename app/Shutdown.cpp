#include "app/Shutdown.h"

#include "audio/AVPlayerCacheLayer.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkThread.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"

namespace app {

void shutDown() {
    // Open screens close as at logout, so that each writes what the member was composing while
    // the cache still takes writes; its queue runs them before it stops below.
    if (auto phone = MainViewController::Instance()) phone->closeOpenScreens();
    if (auto tablet = iPadMainViewController::Instance()) tablet->closeOpenScreens();
    // No transfer may finish now and hand work to a queue being stopped.
    net::NetworkThread::shared().stop();
    if (auto relay = AVPlayerCacheLayer::existingInstance()) relay->stopProxyLayer();
    // Queued work runs to its end (a cache write among it), then each thread is joined.
    core::DispatchQueue::stopAll();
    core::logInfo("every thread stopped");
}

}  // namespace app
