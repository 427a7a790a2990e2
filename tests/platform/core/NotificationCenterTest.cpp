#include <gtest/gtest.h>

#include <vector>

#include "platform/core/NotificationCenter.h"

using core::Notification;
using core::NotificationCenter;

namespace {
struct Payload : core::Object {
    int n = 0;
};
}  // namespace

TEST(NotificationCenter, DeliversObjectValueAndUserInfoInOrderOfRegistration) {
    NotificationCenter c;
    int ownerA = 0, ownerB = 0;
    std::vector<std::string> calls;
    auto payload = std::make_shared<Payload>();
    payload->n = 7;
    c.addObserver(&ownerA, "didX", [&](const Notification& n) {
        calls.push_back("A" + std::to_string(n.objectAs<Payload>()->n) + n.userInfo["k"].get<std::string>());
    });
    c.addObserver(&ownerB, "didX", [&](const Notification&) { calls.push_back("B"); });
    c.addObserver(&ownerB, "didY", [&](const Notification& n) { calls.push_back("Y" + n.value.dump()); });
    c.post("didX", payload, {{"k", "v"}});
    c.postValue("didY", 42);
    EXPECT_EQ(calls, (std::vector<std::string>{"A7v", "B", "Y42"}));
}

TEST(NotificationCenter, ObserverRemovedByOwnerGetsNothingMore) {
    NotificationCenter c;
    int owner = 0, other = 0;
    int mine = 0, theirs = 0;
    c.addObserver(&owner, "n", [&](const Notification&) { ++mine; });
    c.addObserver(&owner, "m", [&](const Notification&) { ++mine; });
    c.addObserver(&other, "n", [&](const Notification&) { ++theirs; });
    c.post("n");
    c.removeObserver(&owner);
    c.post("n");
    c.post("m");
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 2);
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalled) {
    NotificationCenter c;
    int first = 0, second = 0;
    int called = 0;
    c.addObserver(&first, "n", [&](const Notification&) { c.removeObserver(&second); });
    c.addObserver(&second, "n", [&](const Notification&) { ++called; });
    c.post("n");
    EXPECT_EQ(called, 0);
}

TEST(NotificationCenter, SenderFilterMatchesOnlyThatObject) {
    NotificationCenter c;
    auto a = std::make_shared<Payload>();
    auto b = std::make_shared<Payload>();
    int owner = 0, hits = 0;
    c.addObserver(&owner, "n", [&](const Notification&) { ++hits; }, a.get());
    c.post("n", b);
    c.post("n", a);
    EXPECT_EQ(hits, 1);
}
