#pragma once
// The two rings of a call's audio.
//
// CaptureRing: 400 ms of 16-kHz microphone audio (20 frames of 640 bytes) waiting for the
// encoder. Written and read on the audio thread only. A frame is encoded only while more than
// one frame is pending, so the newest complete frame waits for the next buffer; frames never
// straddle the end because the ring holds a whole number of them and the read position moves
// in whole frames.
//
// PlaybackRing: 930 ms of 8-kHz decoded audio. One producer (the receive thread) and one
// consumer (the audio thread); the totals tell the consumer how much is unread. When more than
// the ring holds is unread, the oldest unread audio is overwritten: a late burst never stalls
// the decoder.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class CaptureRing {
public:
    static constexpr std::size_t kFrameBytes = 640;                  // 20 ms at 16 kHz
    static constexpr std::size_t kSize = 20 * kFrameBytes;           // 12,800
    static constexpr std::size_t kFrameSamples = kFrameBytes / 2;    // 320

    void reset() {
        writePos_ = 0;
        readPos_ = 0;
        pending_ = 0;
    }
    // Copies count bytes in at the write position, split at the end. count must not exceed
    // what the ring can take before its pending frames are encoded (kSize - pending()).
    void write(const std::uint8_t* bytes, std::size_t count);
    // Hands each frame that may be encoded now to encode(const std::int16_t* samples), oldest
    // first: while more than one frame is pending.
    template <class F>
    int drainFrames(F&& encode) {
        int frames = 0;
        while (pending_ > kFrameBytes) {
            encode(samples_.data() + readPos_ / 2);
            readPos_ += kFrameBytes;
            if (readPos_ == kSize) readPos_ = 0;
            pending_ -= kFrameBytes;
            ++frames;
        }
        return frames;
    }

    std::size_t writePos() const { return writePos_; }
    std::size_t readPos() const { return readPos_; }
    std::size_t pending() const { return pending_; }

private:
    std::array<std::int16_t, kSize / 2> samples_{};
    std::size_t writePos_ = 0;  // bytes
    std::size_t readPos_ = 0;   // bytes, a multiple of kFrameBytes
    std::size_t pending_ = 0;   // bytes written and not yet encoded
};

class PlaybackRing {
public:
    static constexpr std::size_t kCapacity = 14880;  // 930 ms at 8 kHz

    // Main thread, while neither side runs.
    void reset();
    // Producer: one block of decoded samples. A block longer than the ring keeps its newest part.
    void processAudio(const std::uint8_t* bytes, std::size_t count);
    // Consumer: fills count bytes, audio first and silence after it when less is unread.
    // Returns the bytes of audio copied.
    std::size_t render(std::uint8_t* out, std::size_t count);

    std::size_t writePos() const { return writePos_.load(); }
    std::size_t readPos() const { return readPos_.load(); }
    std::int64_t totalWrited() const { return totalWrited_.load(); }
    std::int64_t totalReaded() const { return totalReaded_.load(); }

private:
    std::array<std::uint8_t, kCapacity> data_{};
    std::atomic<std::size_t> writePos_{0};  // producer
    std::atomic<std::size_t> readPos_{0};   // consumer
    std::atomic<std::int64_t> totalWrited_{0};  // producer, published after the copy
    std::atomic<std::int64_t> totalReaded_{0};  // consumer
};
