#include "app/NetworkStateOnStart.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "platform/core/Log.h"
#include "platform/core/NetworkWatcher.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reachability.h"
#include "platform/core/Url.h"
#include "platform/net/ActivityIndicator.h"
#include "platform/ui/Application.h"

namespace app {
namespace {

std::unique_ptr<core::NetworkWatcher>& networkWatcher() {
    static std::unique_ptr<core::NetworkWatcher> watcher;
    return watcher;
}

// The owner of the API client's reachability observer.
int reachabilityObserver;

bool onThisMachine(const std::string& address) {
    auto url = core::Url::parse(address);
    if (!url) return false;
    const std::string host = url->host();
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

void watchNetworkState(const std::string& apiAddress) {
    stopWatchingNetworkState();
    // The transport switches its flag on the main thread.
    net::setNetworkActivityIndicatorObserver(
        [](bool visible) { ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(visible); });
    core::NotificationCenter::defaultCenter().addObserver(
        &reachabilityObserver, core::kReachabilityChangedNotification,
        [](const core::Notification&) { TamorAPIController::Instance()->reachabilityChanged(); });
    std::string error;
    networkWatcher() = core::NetworkWatcher::start(onThisMachine(apiAddress), &error);
    if (!networkWatcher()) core::logWarning("network state: " + error + "; the network is taken as present");
}

void stopWatchingNetworkState() {
    net::setNetworkActivityIndicatorObserver(nullptr);
    networkWatcher().reset();
    core::NotificationCenter::defaultCenter().removeObserver(&reachabilityObserver);
}

}  // namespace app
