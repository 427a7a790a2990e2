#pragma once
// The --play-audio option: finds one of the signed-in member's tracks and plays it through the
// shared audio player (and so through the caching relay), logging the track, the moment it
// plays, and its position and cache state a few seconds later.
#include <cstdint>

namespace app {

void playAudioOnStart(std::int64_t aid);

}  // namespace app
