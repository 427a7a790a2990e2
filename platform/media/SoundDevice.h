#pragma once
// The voice-processing sound device a call talks through: full duplex, 16-bit mono, the
// microphone delivered at 16 kHz and the speaker fed at 8 kHz. Whatever the hardware runs at is
// resampled to these rates. The device's I/O thread (or the caller of a test device) runs both
// callbacks; they must not block.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace media {

class SoundDevice {
public:
    static constexpr int kInputRate = 16000;
    static constexpr int kOutputRate = 8000;

    // samples: captured audio, frames samples at kInputRate.
    using InputCallback = std::function<void(const std::int16_t* samples, std::size_t frames)>;
    // samples: to be filled with frames samples at kOutputRate.
    using RenderCallback = std::function<void(std::int16_t* samples, std::size_t frames)>;

    virtual ~SoundDevice() = default;
    // Set both before start.
    void setInputCallback(InputCallback cb) { input_ = std::move(cb); }
    void setRenderCallback(RenderCallback cb) { render_ = std::move(cb); }
    // False when the device could not be opened; the call then runs without sound.
    virtual bool start() = 0;
    // Returns once no callback runs any more.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The loudspeaker instead of the earpiece; a desktop has one output, so most devices only
    // remember it.
    void setSpeakerRoute(bool on) { speaker_ = on; }
    bool speakerRoute() const { return speaker_; }

protected:
    InputCallback input_;
    RenderCallback render_;
    bool speaker_ = false;
};

// For tests: nothing runs by itself; push() hands captured audio to the input callback and
// pull() asks the render callback for audio, each on the calling thread.
class PushPullSoundDevice : public SoundDevice {
public:
    bool start() override { running_ = true; return true; }
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }
    // Ignored while stopped, as a stopped device delivers nothing.
    void push(const std::int16_t* samples, std::size_t frames) {
        if (running_ && input_) input_(samples, frames);
    }
    std::size_t pull(std::int16_t* samples, std::size_t frames) {
        if (!running_ || !render_) return 0;
        render_(samples, frames);
        return frames;
    }

private:
    bool running_ = false;
};

// The machine's sound device through ALSA's default device (which resamples), loaded at run
// time; nullptr when there is no library or no device. Never fails a machine without sound.
std::shared_ptr<SoundDevice> openDeviceSoundDevice();

// A device clocked in real time on its own thread that reads its microphone from a 16 kHz mono
// WAV file (played in a loop; silence when inPath is empty) and writes what it plays into an
// 8 kHz mono WAV file (nothing when outPath is empty), in 20-ms periods.
std::shared_ptr<SoundDevice> openFileSoundDevice(const std::string& inPath, const std::string& outPath,
                                                 std::string* error = nullptr);

// Writes 16-bit mono samples as a WAV file; false when it cannot be written.
bool writeWavFile(const std::string& path, int sampleRate, const std::int16_t* samples, std::size_t frames);

}  // namespace media
