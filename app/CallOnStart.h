#pragma once
// The call engine in the program: installed for the messaging engine (incoming calls, quiet
// alerts during a call) with its sound once signed in (Seams.cpp installs the bare engine and
// the call screens at start); and the --call option.
#include <cstdint>
#include <string>

#include "app/Options.h"

namespace sim {
class Simulator;
}

namespace app {

// With the built-in simulator (embedded), calls carry their media through the simulator's own
// relay unless options name a media server.
void installCallEngine(const Options& options, sim::Simulator* embedded);
// The call screens, the music pause during a call and the profile's call action, over the
// shared engine; once (installCallEngine() calls it too).
void installCallScreens();
// The built-in simulator's member uid calls the signed-in member (the long poll brings the
// call, which rings on the call screen). False without the built-in simulator.
bool ringFromMember(std::int64_t uid);
// How many of the peer's pictures the call screen on show has received; -1 when no screen shows
// the peer's video (none on show, or no GL here).
int peerPicturesReceived();
// Places a call to member uid and logs what becomes of it. With the built-in simulator, its
// called member answers at once and echoes what it hears through the simulator's own media
// relay (or mediaServer, when set, is the RTMP server it names). Hung up after
// options.callSeconds of talking when that is set.
void callOnStart(std::int64_t uid, sim::Simulator* embedded, const Options& options);
// At exit: a call in flight is hung up and its media threads (connection, sound, camera) have
// ended when this returns, before anything they use is taken down.
void endCallsForExit();

}  // namespace app
