#pragma once
// A call's sound: the microphone captured at 16 kHz into the capture ring, cut into 20-ms frames
// and encoded with the wideband encoder at quality 10, each frame queued as one audio message
// body (0xB2 and the encoded bits); the peer's messages decoded with the narrowband decoder
// (which takes the narrowband layer of the wideband stream) into 8-kHz blocks for the playback
// ring, which the device's render side plays, padded with silence when it runs dry.
//
// Threads: start, stop, mute and the speaker on the main thread; the device's I/O thread runs
// the input and render callbacks; the receive thread decodes. The encoder and the capture ring
// belong to the I/O thread, the decoder to the receive thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <speex/speex.h>

#include "calls/CallAudio.h"
#include "calls/CallAudioRings.h"
#include "platform/media/SoundDevice.h"

class VoipAudio : public CallAudio {
public:
    static constexpr int kEncoderQuality = 10;
    static constexpr std::uint8_t kAudioMarker = 0xB2;
    static constexpr std::size_t kMaxBitsBytes = CaptureRing::kFrameBytes;  // at most 640 bytes of bits
    static constexpr std::size_t kDecodedBlockBytes = 320;                   // 160 samples at 8 kHz

    using BodySink = std::function<void(const std::uint8_t* body, std::size_t size)>;

    // device may be null (no sound on this machine): the call then runs silent. sink takes each
    // encoded body (the engine's send queue).
    VoipAudio(std::shared_ptr<media::SoundDevice> device, BodySink sink);
    ~VoipAudio() override;
    VoipAudio(const VoipAudio&) = delete;
    VoipAudio& operator=(const VoipAudio&) = delete;

    // CallAudio.
    void resetForCall() override;
    void startAudioCapture() override;
    void stopAudioCapture() override;
    void setMute(bool mute) override { mute_ = mute; }
    void setSpeakerOn(bool on) override;
    void callDidReceiveAudio(const std::uint8_t* data, std::size_t size) override;

    bool mute() const { return mute_; }
    bool speakerOn() const { return speakerOn_; }
    bool capturing() const { return capturing_; }

    // The device callbacks (the I/O thread), public for tests and benchmarks.
    void audioInputCallback(const std::int16_t* samples, std::size_t frames);
    void audioRenderCallback(std::int16_t* samples, std::size_t frames);
    // Receive thread: one block of decoded samples into the playback ring.
    void processAudio(const std::uint8_t* bytes, std::size_t count);
    // The encoder side of one buffer in bytes (what audioInputCallback does after the device
    // gave its samples); answers the frames encoded.
    int captureBytes(const std::uint8_t* bytes, std::size_t count);

    const CaptureRing& captureRing() const { return capture_; }
    const PlaybackRing& playbackRing() const { return playback_; }
    std::int64_t bodiesSent() const { return bodiesSent_.load(); }
    std::int64_t blocksDecoded() const { return blocksDecoded_.load(); }

private:
    void encodeFrame(const std::int16_t* samples);

    std::shared_ptr<media::SoundDevice> device_;
    BodySink sink_;

    CaptureRing capture_;
    PlaybackRing playback_;

    SpeexBits encodeBits_{};
    SpeexBits decodeBits_{};
    void* encoder_ = nullptr;
    void* decoder_ = nullptr;
    int decoderFrameSize_ = 160;
    std::vector<std::int16_t> decoded_;

    std::atomic<bool> mute_{false};
    bool speakerOn_ = false;
    bool capturing_ = false;
    std::atomic<std::int64_t> bodiesSent_{0};
    std::atomic<std::int64_t> blocksDecoded_{0};
};
