#pragma once
// The shared API client pointed at a simulator on loopback, with the demo member signed in.
#include <gtest/gtest.h>

#include <string>

#include "platform/net/Connection.h"
#include "sim/Simulator.h"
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

// Fails the running test when the simulator cannot be reached or refuses the sign-in.
inline void signInDemoMember(sim::Simulator& sim) {
    std::string why;
    ASSERT_TRUE(simsignin::signInDemo(sim, why)) << why;
}

}  // namespace enginetest
