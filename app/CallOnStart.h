#pragma once
// The call engine in the program: installed for the messaging engine (incoming calls, quiet
// alerts during a call) with its sound, the call screens and the profile's call action; and
// the --call option.
#include <cstdint>
#include <string>

#include "app/Options.h"

namespace sim {
class Simulator;
}

namespace app {

void installCallEngine(const Options& options);
// Places a call to member uid and logs what becomes of it. With the built-in simulator, its
// called member answers at once and echoes what it hears through the simulator's own media
// relay (or mediaServer, when set, is the RTMP server it names). Hung up after
// options.callSeconds of talking when that is set.
void callOnStart(std::int64_t uid, sim::Simulator* embedded, const Options& options);

}  // namespace app
