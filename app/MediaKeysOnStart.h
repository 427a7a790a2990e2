#pragma once
// The player on the desktop's session bus, so that media keys and the desktop's media controls
// play, pause and skip, and show the track. Without a session bus the log says so once and the
// program goes on.
#include <string>

namespace app {

// busAddress: a bus of its own (tests); empty: the session bus of the environment.
// True when the player is on the bus.
bool publishPlayerOnSessionBus(const std::string& busAddress = {});
// Leaves the bus (before the main loop goes).
void unpublishPlayer();

}  // namespace app
