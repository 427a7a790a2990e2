#pragma once
// The voice processing of a call's microphone: the echo of what the speaker plays is taken out
// of what the microphone hears (an adaptive filter that learns the room from the played signal),
// then the echo left over and stationary noise are suppressed. 16 kHz, in the call's frames of
// 20 ms, each worked through in steps of 5 ms: the suppressor's overlapping windows hold its
// output back by one step, so the smaller the step the less the call's voice waits.
//
// Threads: played() on the speaker's side and process() on the microphone's may run on two
// threads; the reference between them is handed over under a short lock. reset() while neither
// runs.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct SpeexEchoState_;
struct SpeexPreprocessState_;
struct SpeexResamplerState_;

namespace media {

class EchoCanceller {
public:
    static constexpr int kRate = 16000;
    static constexpr std::size_t kFrame = 320;  // 20 ms
    static constexpr std::size_t kStep = 80;    // 5 ms
    static_assert(kFrame % kStep == 0);
    // How long an echo the filter follows: the sound card's buffers both ways plus a room. A
    // longer tail learns the room more slowly in steps this short.
    static constexpr int kTailSamples = 2560;  // 160 ms
    // The reference waits at most this long for the microphone; more means the microphone side
    // stalled, and only the newest kKeptReference samples are kept, so the reference never
    // comes after its echo.
    static constexpr std::size_t kMaxReference = kRate * 120 / 1000;
    static constexpr std::size_t kKeptReference = kRate * 40 / 1000;

    // playedRate: the rate of the signal handed to played() (the call plays 8 kHz).
    explicit EchoCanceller(int playedRate);
    ~EchoCanceller();
    EchoCanceller(const EchoCanceller&) = delete;
    EchoCanceller& operator=(const EchoCanceller&) = delete;

    // Forgets the room, the noise and any waiting reference: a new call.
    void reset();
    // Speaker side: samples about to be played, at the played rate.
    void played(const std::int16_t* samples, std::size_t count);
    // Microphone side: one frame of kFrame samples, cleaned in place.
    void process(std::int16_t* frame);

private:
    const int playedRate_;
    SpeexEchoState_* echo_ = nullptr;
    SpeexPreprocessState_* preprocess_ = nullptr;
    SpeexResamplerState_* resampler_ = nullptr;  // speaker side only
    std::vector<std::int16_t> resampled_;        // speaker side only

    std::mutex referenceMutex_;
    std::deque<std::int16_t> reference_;  // at kRate, oldest first

    std::vector<std::int16_t> frameReference_;  // microphone side only
    std::vector<std::int16_t> cleaned_;         // microphone side only, one step
};

}  // namespace media
