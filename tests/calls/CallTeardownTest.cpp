// The end of a call's media threads against a media server that floods the call with audio and
// video: whichever thread lets the engine go last, and at the program's exit, the threads end
// and nothing aborts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "calls/CallAudio.h"
#include "calls/CallSession.h"
#include "calls/CallVideoCodec.h"
#include "calls/VoipController.h"
#include "tests/calls/support/FakeRtmpServer.h"
#include "tests/calls/support/RecordingDelegate.h"

using namespace callstest;

namespace {

// Call audio that can hold the receive thread inside the engine's audio callback, so a test
// decides which thread holds the engine last.
class HoldingAudio : public CallAudio {
public:
    void resetForCall() override {}
    void startAudioCapture() override {}
    void stopAudioCapture() override {}
    void setMute(bool) override {}
    void setSpeakerOn(bool) override {}
    void callDidReceiveAudio(const std::uint8_t*, std::size_t) override {
        std::unique_lock lock(mutex);
        ++received;
        changed.notify_all();
        changed.wait(lock, [this] { return !hold; });
    }

    bool waitForReceived(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return received >= count; });
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            hold = false;
        }
        changed.notify_all();
    }
    int receivedCount() {
        std::lock_guard lock(mutex);
        return received;
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    int received = 0;
};

// A real picture's video message body, so the flood goes through the decoder as a call would.
std::vector<std::uint8_t> pictureBody() {
    CallVideoEncoder encoder(288, 352);
    std::vector<std::uint8_t> luma(288 * 352, 120), chroma(288 * 176, 128);
    for (std::size_t i = 0; i < luma.size(); ++i) luma[i] = static_cast<std::uint8_t>(i * 7 % 200 + 16);
    const media::CameraFrame frame{288, 352, luma.data(), 288, chroma.data(), 288, 0};
    return encoder.encode(frame, CallSession::kVideoBodyLimit);
}

// Sends audio and video to the call's connection as fast as the socket takes them.
class Flood {
public:
    explicit Flood(FakeRtmpServer& server)
        : server_(server),
          thread_([this, &server, video = pictureBody()] {
              const std::vector<std::uint8_t> audio(200, 0xB2);
              while (!stop_) {
                  const bool sent = server.sendMessage(0, RTMP_PACKET_TYPE_AUDIO, 6, 1, audio) &&
                                    server.sendMessage(0, RTMP_PACKET_TYPE_VIDEO, 7, 1, video);
                  if (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    // Whatever the client did, a write blocked on it ends here, not when its kernel gives up.
    ~Flood() {
        stop_ = true;
        server_.cutOff(0);
        thread_.join();
    }

private:
    FakeRtmpServer& server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

enum class Ending { ReceiveThreadLetsGoLast, MainThreadLetsGo, ProgramExits };

}  // namespace

TEST(CallTeardownTest, MediaThreadsEndUnderAFloodWhoeverEndsTheCall) {
    for (const Ending end : {Ending::ReceiveThreadLetsGoLast, Ending::MainThreadLetsGo, Ending::ProgramExits}) {
        SCOPED_TRACE(static_cast<int>(end));
        FakeRtmpServer server;
        auto session = std::make_shared<CallSession>();
        std::weak_ptr<CallSession> weakSession = session;
        auto engine = VoipController::create(session);
        session.reset();
        auto audio = std::make_shared<HoldingAudio>();
        audio->hold = end == Ending::ReceiveThreadLetsGoLast;
        engine->setAudio(audio);
        engine->connectToServerWithParamsAndSubscribePath(server.url(), {"u1", "flood"}, "near");
        ASSERT_TRUE(server.waitFor([](const auto& all) { return !all.empty(); }));
        Flood flood(server);
        ASSERT_TRUE(audio->waitForReceived(end == Ending::ReceiveThreadLetsGoLast ? 1 : 50));

        switch (end) {
            case Ending::ReceiveThreadLetsGoLast:
                // The receive thread is inside the engine's callback: the engine goes when that
                // callback returns, on the receive thread, which then ends the session it runs.
                engine.reset();
                audio->release();
                ASSERT_TRUE(runUntil([&] { return weakSession.expired(); }, 10));
                break;
            case Ending::MainThreadLetsGo:
                // The receive thread may be inside a callback at that moment and let go last.
                engine.reset();
                ASSERT_TRUE(runUntil([&] { return weakSession.expired(); }, 10));
                break;
            case Ending::ProgramExits: {
                engine->endForExit();
                const int atEnd = audio->receivedCount();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                EXPECT_EQ(audio->receivedCount(), atEnd) << "media still arrive after the exit's end of the call";
                engine.reset();
                EXPECT_TRUE(weakSession.expired());
                break;
            }
        }
        EXPECT_TRUE(server.waitForDisconnect(0, 10));
    }
}
