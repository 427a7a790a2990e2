#pragma once
// What a call needs of the music player: music stops when a call rings or its audio starts (the
// player's stopPlaying; it does not play on by itself after the call). The program installs the
// shared audio player behind it; with none installed there is no music to stop.
#include <memory>

class CallMusic {
public:
    virtual ~CallMusic() = default;
    // Main thread. Stops the music; nothing when none plays.
    virtual void stopPlaying() = 0;

    static std::shared_ptr<CallMusic> shared();
    static void setShared(std::shared_ptr<CallMusic> music);
};
