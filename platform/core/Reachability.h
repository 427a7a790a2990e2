#pragma once

namespace core {

enum class NetworkStatus { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

// Posted (object: none; value: the new NetworkStatus as a number) on the thread that changed
// the status, when it changes.
inline constexpr const char* kReachabilityChangedNotification = "ReachabilityChanged";

// Whether the network can be reached, and how. This machine has no radio to ask, so the
// answer is a setting that the program and the tests change; it starts as reachable by Wi-Fi.
class Reachability {
public:
    static NetworkStatus status();
    static bool isReachable() { return status() != NetworkStatus::NotReachable; }
    static void setStatus(NetworkStatus status);
};

}  // namespace core
