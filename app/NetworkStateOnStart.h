#pragma once
// The machine's network state for the whole run: the kernel's link and route changes are
// followed (core::NetworkWatcher) and each change of reachability reaches the API client,
// which posts "networkAvailable" when the network comes back, so that the screens that
// observe it load again. The transport's activity indicator is shown by the application (the
// main window spins it at the status bar's place).
#include <string>

namespace app {

// apiAddress: the service's method API; when it is on this machine, loopback alone is network
// enough. A watcher that cannot start is logged and the status stays reachable.
void watchNetworkState(const std::string& apiAddress);
void stopWatchingNetworkState();

}  // namespace app
