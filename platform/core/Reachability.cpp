#include "platform/core/Reachability.h"

#include <atomic>

#include "platform/core/NotificationCenter.h"

namespace core {
namespace {

std::atomic<NetworkStatus> gStatus{NetworkStatus::ReachableViaWiFi};

}  // namespace

NetworkStatus Reachability::status() { return gStatus.load(); }

void Reachability::setStatus(NetworkStatus status) {
    if (gStatus.exchange(status) == status) return;
    NotificationCenter::defaultCenter().postValue(kReachabilityChangedNotification, static_cast<int>(status));
}

}  // namespace core
