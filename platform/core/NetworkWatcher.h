#pragma once
// Follows the kernel's link, address and route changes on a netlink socket read by the main
// run loop, and after each batch of them sets Reachability from the interfaces as they stand:
// reachable while an interface other than loopback is up with a carrier (or, when the service
// is on this machine, while loopback is up), not reachable otherwise. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Error.h"
#include "platform/core/RunLoop.h"

namespace core {

class NetworkWatcher {
public:
    // Whether the network the client needs is there now.
    using Probe = std::function<bool()>;

    // The interfaces of this machine: see above.
    static bool interfacesAvailable(bool countLoopback);

    // Opens the netlink socket, sets Reachability from the interfaces at once and starts
    // following changes. Null with the reason in error when the socket cannot be opened (the
    // status is then left as it is).
    static std::unique_ptr<NetworkWatcher> start(bool countLoopback, std::string* error = nullptr);
    // Over a descriptor that delivers netlink messages (a test's socket pair); takes it over.
    NetworkWatcher(int fd, Probe probe);
    ~NetworkWatcher();
    NetworkWatcher(const NetworkWatcher&) = delete;
    NetworkWatcher& operator=(const NetworkWatcher&) = delete;

    // Reads the probe and sets Reachability from it.
    void refresh();

private:
    void readMessages();
    int fd_ = -1;
    Probe probe_;
    RunLoop::SourceId source_{};
};

}  // namespace core
