#pragma once
// Where `tamor` finds its service: a config file, a named address, or a simulator started
// inside the process with the demo world.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "SDK/api/TamorServiceConfig.h"
#include "app/Options.h"
#include "sim/Simulator.h"

namespace app {

struct ServiceSetup {
    TamorServiceConfig config;
    std::unique_ptr<sim::Simulator> embedded;  // set when no service was named
    // The demo member's sign-in, read from the demo world (embedded simulator only).
    std::string demoLogin;
    std::string demoPassword;
};

// The moment the demo world was written for (seconds since 1970; 0 when unreadable): the tour
// fixes the clock there.
std::int64_t demoWorldTime();

// Chooses the service, starts the embedded simulator when needed, and configures the API
// client and the transport's trusted CA file. nullopt with the reason in error.
std::optional<ServiceSetup> setUpService(const Options& options, std::string& error);

}  // namespace app
