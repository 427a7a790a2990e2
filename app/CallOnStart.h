#pragma once
// The --call option (the call engine itself is installed with the other seams, Seams.cpp).
#include <cstdint>
#include <string>

namespace sim {
class Simulator;
}

namespace app {

// Places a call to member uid and logs what becomes of it. With the built-in simulator, its
// called member answers at once and mediaServer (when set) is the RTMP server it names.
void callOnStart(std::int64_t uid, sim::Simulator* embedded, const std::string& mediaServer);

}  // namespace app
