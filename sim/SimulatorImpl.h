#pragma once
// The inside of Simulator, shared by its lifecycle, its routes and its control API.
#include <httplib.h>

#include <memory>
#include <thread>

#include "sim/CallRelay.h"
#include "sim/Certificate.h"
#include "sim/Simulator.h"

namespace sim {

struct Simulator::Impl {
    SimulatorOptions options;
    SimState state;
    std::unique_ptr<httplib::Server> http;
    std::unique_ptr<httplib::Server> https;
    std::thread httpThread;
    std::thread httpsThread;
    Certificate certificate;
    std::string certificateDir;
    int port = 0;
    bool running = false;
    // Started by the first call that needs the simulator to carry call media.
    CallRelay relay;
    // The world as it was loaded at start, for resetWorld().
    World loadedWorld;

    // ServiceRoutes.cpp
    void installRoutes(httplib::Server& server);
    // Control.cpp
    Json control(const std::string& action, const Json& body);
};

// The service's error answer: {"error": {"error_code", "error_msg", "request_params"}}.
Json errorAnswer(int code, const std::string& message, const std::string& method = {}, const Json& params = nullptr);

}  // namespace sim
