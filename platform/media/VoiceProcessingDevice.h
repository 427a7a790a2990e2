#pragma once
// The voice-processing unit a call talks through: a sound device whose microphone comes out
// with the speaker's echo cancelled and noise suppressed (EchoCanceller), the played signal
// being the reference. It wraps the device that really plays and records; callbacks run on that
// device's threads, as they would without the processing.
#include <memory>
#include <vector>

#include "platform/media/EchoCanceller.h"
#include "platform/media/SoundDevice.h"

namespace media {

class VoiceProcessingDevice : public SoundDevice {
public:
    explicit VoiceProcessingDevice(std::shared_ptr<SoundDevice> device);
    ~VoiceProcessingDevice() override;

    // Starts the device with a canceller that has forgotten the last call's room.
    bool start() override;
    void stop() override;
    bool isRunning() const override;

    const std::shared_ptr<SoundDevice>& device() const { return device_; }

private:
    void microphone(const std::int16_t* samples, std::size_t frames);
    void speaker(std::int16_t* samples, std::size_t frames);

    std::shared_ptr<SoundDevice> device_;
    EchoCanceller canceller_{kOutputRate};
    // The microphone side's partial frame, until kFrame samples are there.
    std::vector<std::int16_t> pending_;
};

// The device with voice processing in front of it; null stays null (no sound on this machine).
std::shared_ptr<SoundDevice> withVoiceProcessing(std::shared_ptr<SoundDevice> device);

}  // namespace media
