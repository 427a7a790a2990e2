#pragma once
// The session at start: sign out when asked, sign in with the given login, restore the stored
// session, or sign the demo member in on the built-in simulator.
#include <functional>

#include "app/Options.h"
#include "app/ServiceSetup.h"

namespace app {

// Starts what the options ask; the outcome is logged (one line), never a secret. Returns false
// when the program should stop with an error (a refused sign-in).
void startSession(const Options& options, const ServiceSetup& service, std::function<void(bool ok)> done);

}  // namespace app
