#pragma once
// The shared API client pointed at a simulator on loopback, with the demo member signed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SDK/api/TamorAPIController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Connection.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/SimSignIn.h"

namespace enginetest {

// Starts a suite's simulator and lets the client's connections trust its certificate.
inline void startTrusted(sim::Simulator& sim) {
    std::string error;
    ASSERT_TRUE(sim.start(error)) << error;
    net::Connection::setCAFile(sim.caPath());
}

// Stops and forgets a suite's simulator and its certificate.
inline void stopTrusted(sim::Simulator*& sim) {
    delete sim;
    sim = nullptr;
    net::Connection::setCAFile("");
}

// Base of a suite whose tests share one simulator: started and trusted before the first test,
// stopped after the last. The demo world's sign-in and the clean-up stay with each test.
class SimulatorSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim_ = new sim::Simulator();
        startTrusted(*sim_);
    }
    static void TearDownTestSuite() { stopTrusted(sim_); }
    static inline sim::Simulator* sim_ = nullptr;
};

// Runs the main loop until `name` is posted once more than `notes` (what a test's observer
// records) already holds, and gives that post; an empty one, and a test failure, after 15 s.
inline core::Notification waitForPost(const std::vector<core::Notification>& notes, const std::string& name) {
    auto seen = [&] {
        std::size_t count = 0;
        for (const auto& n : notes) count += n.name == name;
        return count;
    };
    const std::size_t before = seen();
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return seen() > before; }, 15)) << name;
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
        if (it->name == name) return *it;
    return {};
}

// Fails the running test when the simulator cannot be reached or refuses the sign-in.
inline void signInDemoMember(sim::Simulator& sim) {
    std::string why;
    ASSERT_TRUE(simsignin::signInDemo(sim, why)) << why;
}

// After a test: the simulator's world is as it was loaded, the client forgets its session and
// requests, the cache its contents, and the settings go.
inline void forgetSession(sim::Simulator& sim) {
    sim.resetWorld();
    TamorAPIController::Instance()->cleanUp();
    TamorAPIController::Instance()->setSession("", "", 0);
    APIStorage::sharedStorage()->cleanUp();
    APIStorage::sharedStorage()->queue().drain();
    core::UserDefaults::setStandard(nullptr);
}

}  // namespace enginetest
