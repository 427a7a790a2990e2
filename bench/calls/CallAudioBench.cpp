// The call's speech codec on one core: wideband encoding of 20-ms frames at quality 10 and
// narrowband decoding of what it gives, each reported as the share of real time it takes
// ("real_time_ratio": 0.01 means a second of speech costs 10 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "calls/VoipAudio.h"

namespace {

std::vector<std::int16_t> speechLike(std::size_t samples) {
    std::vector<std::int16_t> out(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / 16000;
        out[i] = static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * 220 * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t)) +
                                           2000 * std::sin(2 * M_PI * 1250 * t));
    }
    return out;
}

void BM_WidebandEncode(benchmark::State& state) {
    std::size_t bodies = 0;
    VoipAudio audio(nullptr, [&](const std::uint8_t*, std::size_t) { ++bodies; });
    const auto second = speechLike(16000);
    for (auto _ : state) {
        audio.captureBytes(reinterpret_cast<const std::uint8_t*>(second.data()), second.size() * 2);
    }
    // Each iteration is one second of audio.
    state.counters["real_time_ratio"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames"] = static_cast<double>(bodies);
}
BENCHMARK(BM_WidebandEncode)->Unit(benchmark::kMillisecond);

void BM_NarrowbandDecode(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> bodies;
    {
        VoipAudio encoder(nullptr, [&](const std::uint8_t* b, std::size_t n) { bodies.emplace_back(b, b + n); });
        const auto second = speechLike(16000 + 640);
        encoder.captureBytes(reinterpret_cast<const std::uint8_t*>(second.data()), second.size() * 2);
    }
    VoipAudio decoder(nullptr, nullptr);
    for (auto _ : state) {
        for (std::size_t i = 0; i < 50 && i < bodies.size(); ++i)
            decoder.callDidReceiveAudio(bodies[i].data() + 1, bodies[i].size() - 1);
    }
    state.counters["real_time_ratio"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NarrowbandDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
