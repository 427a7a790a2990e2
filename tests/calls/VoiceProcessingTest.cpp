// The voice-processing sound device of calls: what the speaker plays reaches the microphone
// through a synthetic room (a delay and a decaying impulse response) on top of the member's own
// voice; after the canceller has learnt the room, the echo is gone and the voice is not.
#include <gtest/gtest.h>

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/media/SoundDevice.h"
#include "platform/media/VoiceProcessingDevice.h"

namespace {

constexpr int kMic = 16000;
constexpr int kSpeaker = 8000;

// Something like speech: a buzz of harmonics at a gliding pitch, its harmonics weighted by a
// moving formant, cut into syllables with pauses between them.
std::vector<double> voice(int rate, double seconds, double pitch, double amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(0, 1);
    const auto n = static_cast<std::size_t>(seconds * rate);
    std::vector<double> out(n, 0.0);
    double phase = 0;
    std::size_t at = 0;
    while (at < n) {
        const auto syllable = static_cast<std::size_t>((0.15 + 0.2 * uniform(random)) * rate);
        const auto pause = static_cast<std::size_t>((0.04 + 0.1 * uniform(random)) * rate);
        const double formant = 400 + 1800 * uniform(random);
        const double loudness = 0.6 + 0.4 * uniform(random);
        for (std::size_t i = 0; i < syllable && at + i < n; ++i) {
            const double t = static_cast<double>(at + i) / rate;
            const double f0 = pitch * (1 + 0.08 * std::sin(2 * M_PI * 0.9 * t));
            phase += 2 * M_PI * f0 / rate;
            double s = 0;
            for (int k = 1; k * f0 < std::min(3600.0, 0.45 * rate); ++k) {
                const double d = (k * f0 - formant) / 500;
                s += std::sin(k * phase) * (1.0 / k + 0.8 * std::exp(-d * d));
            }
            const double x = static_cast<double>(i) / static_cast<double>(syllable);
            out[at + i] = amplitude * loudness * std::sin(M_PI * x) * s / 3;
        }
        at += syllable + pause;
    }
    return out;
}

// The room between the loudspeaker and the microphone, at the microphone's rate: 30 ms of
// travel, the direct sound, then reflections dying away over some 80 ms.
std::vector<double> room() {
    std::mt19937 random(7);
    std::normal_distribution<double> normal(0, 1);
    std::vector<double> h(480 + 1600, 0.0);
    h[480] = 0.5;
    for (std::size_t i = 1; i < 1600; ++i) h[480 + i] = 0.12 * normal(random) * std::exp(-static_cast<double>(i) / 400);
    return h;
}

double energy(const std::vector<double>& s, double from, double to) {
    double e = 0;
    for (auto i = static_cast<std::size_t>(from * kMic); i < static_cast<std::size_t>(to * kMic) && i < s.size(); ++i) e += s[i] * s[i];
    return e;
}

std::int16_t clip(double v) { return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L)); }

struct Heard {
    std::vector<double> echo;     // what the microphone heard of the speaker (and the room's hiss)
    std::vector<double> near;     // the member's own voice as it reached the microphone
    std::vector<double> cleaned;  // what the device handed on
};

// Plays `far` (8 kHz) through the device for `seconds`, its echo and `near` (16 kHz) into the
// microphone, in periods of 20 ms as a sound card clocks them.
Heard talk(const std::vector<double>& far, const std::vector<double>& near, double seconds) {
    auto card = std::make_shared<media::PushPullSoundDevice>();
    media::VoiceProcessingDevice device(card);
    Heard run;
    std::size_t played = 0;
    device.setRenderCallback([&](std::int16_t* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++played) s[i] = played < far.size() ? clip(far[played]) : 0;
    });
    device.setInputCallback([&](const std::int16_t* s, std::size_t n) { run.cleaned.insert(run.cleaned.end(), s, s + n); });
    EXPECT_TRUE(device.start());

    // The sound card's own converter from the speaker's rate to the room's.
    int error = 0;
    SpeexResamplerState* up = speex_resampler_init(1, kSpeaker, kMic, 10, &error);
    const auto h = room();
    std::vector<double> speaker;  // what the loudspeaker put into the room, at 16 kHz
    std::mt19937 random(3);
    std::normal_distribution<double> hiss(0, 20);
    std::vector<std::int16_t> out8(160), out16(330), mic(320);
    const auto periods = static_cast<int>(seconds * 50);
    for (int p = 0; p < periods; ++p) {
        card->pull(out8.data(), out8.size());
        spx_uint32_t in = 160, out = static_cast<spx_uint32_t>(out16.size());
        speex_resampler_process_int(up, 0, out8.data(), &in, out16.data(), &out);
        speaker.insert(speaker.end(), out16.begin(), out16.begin() + out);
        for (std::size_t i = 0; i < 320; ++i) {
            const std::size_t t = static_cast<std::size_t>(p) * 320 + i;
            double e = hiss(random);
            for (std::size_t k = 0; k < h.size() && k <= t; ++k)
                if (t - k < speaker.size() && h[k] != 0) e += h[k] * speaker[t - k];
            const double v = t < near.size() ? near[t] : 0;
            run.echo.push_back(e);
            run.near.push_back(v);
            mic[i] = clip(e + v);
        }
        card->push(mic.data(), mic.size());
    }
    speex_resampler_destroy(up);
    device.stop();
    return run;
}

}  // namespace

// The peer talks all along; the member only from the eighth second, over the peer (both talk at
// once). The echo is measured while only the peer talks, after five seconds of learning; the
// member's voice while both talk.
TEST(VoiceProcessingTest, TheSpeakersEchoIsCancelledAndTheMembersVoiceSurvives) {
    const double seconds = 12;
    const auto far = voice(kSpeaker, seconds, 210, 9000, 1);
    auto near = voice(kMic, seconds, 120, 5000, 2);
    std::fill(near.begin(), near.begin() + 8 * kMic, 0.0);
    const Heard run = talk(far, near, seconds);
    ASSERT_EQ(run.cleaned.size(), run.echo.size());

    const double erle = 10 * std::log10(energy(run.echo, 5, 8) / energy(run.cleaned, 5, 8));
    const double nearChange = 10 * std::log10(energy(run.cleaned, 8.5, 12) / energy(run.near, 8.5, 12));
    std::printf("echo return loss enhancement %.1f dB, the member's voice %+.1f dB\n", erle, nearChange);
    RecordProperty("erle_db", std::to_string(erle));
    RecordProperty("near_end_change_db", std::to_string(nearChange));
    EXPECT_GE(erle, 20.0);
    EXPECT_LE(std::abs(nearChange), 3.0);
}

// How many samples `out` lags behind `in`: the best match from a frame early to three late
// (a voice repeats itself every pitch period, so the search must reach past the true lag).
long lag(const std::vector<double>& in, const std::vector<double>& out, double from, double to) {
    long best = 0;
    double bestScore = -1e300;
    for (long d = -320; d <= 960; ++d) {
        double score = 0;
        for (auto i = static_cast<std::size_t>(from * kMic); i < static_cast<std::size_t>(to * kMic); ++i)
            if (static_cast<long>(i) + d >= 0 && static_cast<std::size_t>(static_cast<long>(i) + d) < out.size()) score += in[i] * out[i + d];
        if (score > bestScore) bestScore = score, best = d;
    }
    return best;
}

// Without a speaker signal nothing is taken away from the voice but noise, and it comes out at
// most one processing step late. The device hands on whole frames of 20 ms whatever sizes the
// sound card delivers, and a device started again (the next call) does not hand on a piece of
// the last call's frame.
TEST(VoiceProcessingTest, AVoiceAloneComesThroughAStepLateInWholeFramesAndEachStartBeginsAfresh) {
    const double seconds = 4;
    const std::vector<double> far(static_cast<std::size_t>(seconds * kSpeaker), 0.0);
    const auto near = voice(kMic, seconds, 140, 6000, 4);
    const Heard run = talk(far, near, seconds);
    const double change = 10 * std::log10(energy(run.cleaned, 1, 4) / energy(run.near, 1, 4));
    EXPECT_LE(std::abs(change), 3.0) << change;
    const long late = lag(run.near, run.cleaned, 1, 3);
    std::printf("the member's voice comes out %ld samples late\n", late);
    EXPECT_GE(late, 0);
    EXPECT_LE(late, static_cast<long>(media::EchoCanceller::kStep));

    // Odd-sized buffers are gathered into whole frames and handed on in order, nothing lost.
    auto card = std::make_shared<media::PushPullSoundDevice>();
    media::VoiceProcessingDevice device(card);
    std::size_t handed = 0;
    device.setInputCallback([&](const std::int16_t*, std::size_t n) {
        EXPECT_EQ(n, media::EchoCanceller::kFrame);
        handed += n;
    });
    for (int round = 0; round < 2; ++round) {
        handed = 0;
        ASSERT_TRUE(device.start());
        std::vector<std::int16_t> buffer(100, 0);
        for (int i = 0; i < 35; ++i) card->push(buffer.data(), buffer.size());  // 3,500 samples
        EXPECT_EQ(handed, 3200u) << "round " << round;  // 10 frames, 300 samples waiting
        device.stop();
    }
}
