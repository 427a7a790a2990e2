#pragma once
// The shared API client pointed at a simulator on loopback, with the demo member signed in.
#include <gtest/gtest.h>

#include <string>

#include "sim/Simulator.h"
#include "tests/messaging/SimSignIn.h"

namespace enginetest {

// Fails the running test when the simulator cannot be reached or refuses the sign-in.
inline void signInDemoMember(sim::Simulator& sim) {
    std::string why;
    ASSERT_TRUE(simsignin::signInDemo(sim, why)) << why;
}

}  // namespace enginetest
