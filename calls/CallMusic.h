#pragma once
// What a call needs of the music player: music stops when a call rings or its audio starts, and
// what the call paused plays again once the call's audio has stopped. The program installs the
// shared audio player behind it; with none installed there is no music to pause.
#include <memory>

class CallMusic {
public:
    virtual ~CallMusic() = default;
    // Main thread. Pauses playing music; a second pause while paused does nothing.
    virtual void pauseForCall() = 0;
    // Main thread. Plays again what pauseForCall paused, if anything.
    virtual void resumeAfterCall() = 0;

    static std::shared_ptr<CallMusic> shared();
    static void setShared(std::shared_ptr<CallMusic> music);
};
