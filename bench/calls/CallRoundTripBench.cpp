// How long a small audio message takes from the caller's send queue through nginx to the
// callee's socket, on loopback. Reports the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "calls/CallSession.h"
#include "platform/core/RunLoop.h"
#include "tests/calls/support/NginxServer.h"
#include "tests/calls/support/RtmpPlayer.h"

namespace {

class Outcomes : public CallSessionDelegate {
public:
    void rtmpDidConnected() override { connected = true; }
    void rtmpConnectFailed() override { failed = true; }
    void hangupCallTerminated() override {}
    void callDidReceiveAudio(const std::uint8_t*, std::size_t) override {}
    void callDidReceiveVideo(const std::uint8_t*, std::size_t) override {}
    bool connected = false;
    bool failed = false;
};

void BM_AudioMessageCallerToNginxToCallee(benchmark::State& state) {
    core::RunLoop::bindMainToCurrentThread();
    callstest::NginxServer server;
    if (!server.start()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    callstest::RtmpPlayer callee;
    if (!callee.start(server.url() + "/caller")) {
        state.SkipWithError("the callee cannot play");
        return;
    }
    auto outcomes = std::make_shared<Outcomes>();
    CallSession caller;
    caller.setDelegate(outcomes);
    caller.connectToServerWithParamsAndSubscribePath(server.url(), {"u1", "hash"}, "caller");
    if (!core::RunLoop::main().runUntil([&] { return outcomes->connected && caller.publishStreamId() > 0; }, 10)) {
        state.SkipWithError("the caller cannot publish");
        return;
    }
    caller.startSendThread();

    // A Speex frame's size: the codec byte and 42 bytes.
    std::vector<std::uint8_t> body(43, 0);
    body[0] = CallSession::kAudioMarker;
    std::vector<double> seconds;
    std::size_t sent = 0;
    for (auto _ : state) {
        const std::uint32_t seq = static_cast<std::uint32_t>(sent);
        std::memcpy(body.data() + 1, &seq, sizeof seq);
        const auto start = std::chrono::steady_clock::now();
        caller.queueBody(body.data(), body.size());
        ++sent;
        if (!callee.waitForCount(sent, 5)) {
            state.SkipWithError("a message was lost");
            break;
        }
        const double s = std::chrono::duration<double>(callee.message(sent - 1).arrival - start).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    caller.close();
    caller.waitForThreads();
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1000;
    state.counters["p99_ms"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1000;
}

BENCHMARK(BM_AudioMessageCallerToNginxToCallee)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
