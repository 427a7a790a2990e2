#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/core/Reachability.h"

using core::NetworkStatus;
using core::Reachability;

TEST(Reachability, StartsOnWiFiAndAnnouncesEachChangeOnce) {
    EXPECT_EQ(Reachability::status(), NetworkStatus::ReachableViaWiFi);
    EXPECT_TRUE(Reachability::isReachable());

    std::vector<int> posted;
    int owner = 0;
    core::NotificationCenter::defaultCenter().addObserver(
        &owner, core::kReachabilityChangedNotification,
        [&posted](const core::Notification& n) { posted.push_back(n.value.get<int>()); });
    Reachability::setStatus(NetworkStatus::NotReachable);
    Reachability::setStatus(NetworkStatus::NotReachable);
    EXPECT_FALSE(Reachability::isReachable());
    Reachability::setStatus(NetworkStatus::ReachableViaWWAN);
    EXPECT_TRUE(Reachability::isReachable());
    Reachability::setStatus(NetworkStatus::ReachableViaWiFi);
    core::NotificationCenter::defaultCenter().removeObserver(&owner);

    EXPECT_EQ(posted, (std::vector<int>{static_cast<int>(NetworkStatus::NotReachable),
                                        static_cast<int>(NetworkStatus::ReachableViaWWAN),
                                        static_cast<int>(NetworkStatus::ReachableViaWiFi)}));
}
