#pragma once
// The web engine that renders pages off screen: started on first use in a process that has
// enabled it, with its processes (network, web content) run as it needs them. Without a display
// server or a GPU: frames come back as shared-memory pixels.
//
// A process opts in (the program, the engine's own tests, the benchmark); elsewhere web views
// keep their text rendering, so ordinary unit tests stay fast and need no engine processes.
// TAMOR_WEB_ENGINE=off in the environment forces the text rendering for web views made while
// it is set.
#include <string>

namespace web {

class Engine {
public:
    // Lets this process use the engine. Main thread, before the first web view.
    static void enable();
    // Whether the engine may be used here: enabled, not forced off.
    static bool enabled();
    // Starts the engine on first call; false when it cannot run here (the log says why, once).
    static bool available();
    // Why the engine is not available; empty when it is.
    static std::string unavailableReason();
};

}  // namespace web
