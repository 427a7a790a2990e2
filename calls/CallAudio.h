#pragma once
// What the call engine needs of the call's audio: rings reset at every call set-up, capture and
// playback started with the peer's stream and stopped by every hang-up, mute and loudspeaker
// from the call screen, and the peer's audio messages from the receive thread. The audio side
// queues its encoded bodies through the engine's queueBody. With none installed a call runs
// without sound.
#include <cstddef>
#include <cstdint>

class CallAudio {
public:
    virtual ~CallAudio() = default;
    // Main thread.
    virtual void resetForCall() = 0;
    virtual void startAudioCapture() = 0;
    virtual void stopAudioCapture() = 0;
    virtual void setMute(bool mute) = 0;
    virtual void setSpeakerOn(bool on) = 0;
    // Receive thread: one audio message's payload (after its codec byte).
    virtual void callDidReceiveAudio(const std::uint8_t* data, std::size_t size) = 0;
};
