// Capture to playback through the simulator's call relay on loopback: a device clocked in
// 20-ms periods pushes a short tone burst into the call's microphone side; the relay's
// simulated member sends it back; the time until the burst comes out of the playback side is
// one sample. Includes both rings' buffering, the codec and the RTMP round trip; with the echo
// canceller, the voice processing of the microphone too (the same run measures the call without
// it, so the two medians compare).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "calls/CallSession.h"
#include "calls/VoipAudio.h"
#include "platform/core/RunLoop.h"
#include "platform/media/SoundDevice.h"
#include "platform/media/VoiceProcessingDevice.h"
#include "sim/Simulator.h"

namespace {

class Link : public CallSessionDelegate {
public:
    void rtmpDidConnected() override { connected = true; }
    void rtmpConnectFailed() override { failed = true; }
    void hangupCallTerminated() override {}
    void callDidReceiveAudio(const std::uint8_t* d, std::size_t n) override {
        if (auto* a = audio.load()) a->callDidReceiveAudio(d, n);
    }
    void callDidReceiveVideo(const std::uint8_t*, std::size_t) override {}
    std::atomic<bool> connected{false};
    std::atomic<bool> failed{false};
    std::atomic<VoipAudio*> audio{nullptr};
};

void captureToPlayback(benchmark::State& state, bool canceller) {
    core::RunLoop::bindMainToCurrentThread();
    sim::Simulator simulator;
    std::string error;
    if (!simulator.start(error) || simulator.startCallRelay(error).empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto link = std::make_shared<Link>();
    CallSession session;
    session.setDelegate(link);
    session.connectToServerWithParamsAndSubscribePath(simulator.withState([](sim::SimState& s) { return s.rtmpUrl; }),
                                                      {"u1", "bench"}, "me");
    if (!core::RunLoop::main().runUntil([&] { return link->connected && session.publishStreamId() > 0; }, 10)) {
        state.SkipWithError("no connection to the relay");
        return;
    }
    session.startSendThread();
    session.startPlayStream("peer");  // nobody publishes it: the relay's member echoes "me"
    core::RunLoop::main().runUntil([&] { return session.playStreamId() > 0; }, 5);

    auto device = std::make_shared<media::PushPullSoundDevice>();
    std::shared_ptr<media::SoundDevice> unit = device;
    if (canceller) unit = media::withVoiceProcessing(device);
    VoipAudio audio(unit, [&](const std::uint8_t* b, std::size_t n) { session.queueBody(b, n); });
    link->audio = &audio;
    audio.resetForCall();
    unit->start();

    std::vector<double> latencies;
    for (auto _ : state) {
        // One period of 20 ms on a real clock: a burst every 25 periods, silence between.
        std::vector<std::int16_t> in(320), out(160);
        auto next = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point sent{};
        bool waiting = false;
        for (int period = 0; period < 25 * 20; ++period) {
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
            const bool burst = period % 25 == 5;
            for (std::size_t i = 0; i < in.size(); ++i)
                in[i] = burst ? static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 1000 * i / 16000.0)) : 0;
            if (burst) {
                sent = std::chrono::steady_clock::now();
                waiting = true;
            }
            device->push(in.data(), in.size());
            device->pull(out.data(), out.size());
            int peak = 0;
            for (auto v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
            if (waiting && peak > 2000) {
                // The burst is in this period's output: it plays within the period just pulled.
                latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
                waiting = false;
            }
        }
    }
    link->audio = nullptr;
    unit->stop();
    session.setInterrupted(true);
    session.close();
    session.waitForThreads();
    if (latencies.empty()) {
        state.SkipWithError("no burst came back");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p90_ms"] = latencies[latencies.size() * 9 / 10];
    state.counters["samples"] = static_cast<double>(latencies.size());
}
void BM_CaptureToPlaybackThroughRelay(benchmark::State& state) { captureToPlayback(state, false); }
void BM_CaptureToPlaybackThroughRelayWithEchoCanceller(benchmark::State& state) { captureToPlayback(state, true); }
BENCHMARK(BM_CaptureToPlaybackThroughRelay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureToPlaybackThroughRelayWithEchoCanceller)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
