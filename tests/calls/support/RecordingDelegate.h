#pragma once
// A call engine stand-in for tests: counts the outcomes (main thread) and keeps every received
// media payload (receive thread) in arrival order.
#include <atomic>
#include <functional>
#include <memory>
#include <cstdint>
#include <mutex>
#include <vector>

#include "calls/CallSession.h"
#include "calls/CallSessionDelegate.h"
#include "platform/core/RunLoop.h"

namespace callstest {

struct Received {
    bool audio;
    std::vector<std::uint8_t> payload;
};

class RecordingDelegate : public CallSessionDelegate {
public:
    void rtmpDidConnected() override { ++connected; }
    void rtmpConnectFailed() override { ++failed; }
    void hangupCallTerminated() override { ++terminated; }
    void callDidReceiveAudio(const std::uint8_t* data, std::size_t size) override { add(true, data, size); }
    void callDidReceiveVideo(const std::uint8_t* data, std::size_t size) override { add(false, data, size); }

    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::size_t receivedCount() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

    // Main thread only.
    int connected = 0;
    int failed = 0;
    int terminated = 0;

private:
    void add(bool audio, const std::uint8_t* data, std::size_t size) {
        std::lock_guard lock(mutex_);
        received_.push_back({audio, std::vector<std::uint8_t>(data, data + size)});
    }

    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

// A session with its recording engine.
struct TestCall {
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    CallSession session;
    TestCall() { session.setDelegate(delegate); }
};

// Runs the main loop (which delivers the sessions' outcomes) until pred holds.
inline bool runUntil(const std::function<bool()>& pred, double seconds = 10) {
    return core::RunLoop::main().runUntil(pred, seconds);
}

}  // namespace callstest
