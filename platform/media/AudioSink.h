#pragma once
// Where decoded sound goes: the machine's sound device when there is one, else nowhere.
#include <atomic>
#include <cstddef>
#include <memory>

#include "platform/media/WavDecoder.h"

namespace media {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Plays the sound to its end (blocking the calling thread); false when it could not.
    virtual bool play(const PcmSound& sound) = 0;
};

// Takes everything and plays nothing; counts what it was given.
class NullAudioSink : public AudioSink {
public:
    bool play(const PcmSound& sound) override {
        sounds_ += 1;
        frames_ += sound.frames();
        return true;
    }
    std::size_t sounds() const { return sounds_; }
    std::size_t frames() const { return frames_; }

private:
    std::atomic<std::size_t> sounds_{0};
    std::atomic<std::size_t> frames_{0};
};

// The default sound device through the system's ALSA library, loaded at run time; nullptr
// when the library or a device is missing (the machine is then silent).
std::shared_ptr<AudioSink> openDeviceAudioSink();

}  // namespace media
