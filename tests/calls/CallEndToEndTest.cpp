// Whole calls against the simulator's own media relay, whose simulated member echoes what it
// hears: the real engine, media connection, call audio (a clocked device reading a tone from a
// wave file and writing what it plays to another) and video, and the call screen over a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "SDK/model/TamorUser.h"
#include "calls/CallNotifications.h"
#include "calls/CallPresenter.h"
#include "calls/CallSession.h"
#include "calls/CallVideoFrame.h"
#include "calls/CallViewController.h"
#include "calls/VideoRender.h"
#include "calls/VoipAudio.h"
#include "calls/VoipController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundDevice.h"
#include "platform/media/WavDecoder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"
#include "tests/calls/support/TestCameras.h"
#include "tests/calls/support/Tone.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr std::int64_t kMe = 1;
constexpr std::int64_t kPeer = 2;

}  // namespace

class CallEndToEnd : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        enginetest::signInDemoMember(*sim_);
        media::Camera::setDevices(callstest::testCameras(2));
        std::string error;
        ASSERT_FALSE(sim_->startCallRelay(error).empty()) << error;
        inPath = dir.str() + "/tone.wav";
        outPath = dir.str() + "/heard.wav";
        const auto t = callstest::tone(1000, 16000, 16000);
        ASSERT_TRUE(media::writeWavFile(inPath, 16000, t.data(), t.size()));

        engine = VoipController::create(std::make_shared<CallSession>());
        std::weak_ptr<VoipController> weak = engine;
        audio = std::make_shared<VoipAudio>(media::openFileSoundDevice(inPath, outPath),
                                            [weak](const std::uint8_t* b, std::size_t n) {
                                                if (auto e = weak.lock()) e->queueBody(b, n);
                                            });
        engine->setAudio(audio);
        core::NotificationCenter::defaultCenter().addObserver(this, callnotes::kCallReceivedFrame,
                                                              [this](const core::Notification& n) {
                                                                  std::lock_guard lock(frameMutex);
                                                                  lastFrame = n.objectAs<CallVideoFrame>();
                                                                  ++frames;
                                                              });
        window = std::make_shared<ui::Window>();
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        presenter = std::make_shared<CallPresenter>(engine);
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        if (engine) engine->hangupCall();
        core::RunLoop::main().runUntil([] { return false; }, 0.3);
        sim_->control("voip", {{"auto_answer", false}});
        ui::Application::sharedApplication().resetForTesting();
        media::Camera::useMachineDevices();
    }

    // What the speaker played, once the device has stopped.
    std::vector<std::int16_t> heard() {
        auto sound = media::decodeWavFile(outPath);
        return sound ? sound->samples : std::vector<std::int16_t>{};
    }

    testsupport::TempDir dir;
    std::string inPath, outPath;
    std::shared_ptr<VoipController> engine;
    std::shared_ptr<VoipAudio> audio;
    std::atomic<int> frames{0};
    std::mutex frameMutex;
    std::shared_ptr<CallVideoFrame> lastFrame;  // posted on the receive thread
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<CallPresenter> presenter;
};

TEST_F(CallEndToEnd, PlacedCallCarriesToneAndPictureBothWaysAndEnds) {
    sim_->control("voip", {{"auto_answer", true}});
    auto peer = std::make_shared<TamorUser>();
    peer->uid = TamorValue(kPeer);
    ASSERT_TRUE(presenter->placeCall(peer, nullptr, nullptr));
    auto screen = presenter->currentScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->status(), callstatus::kOutgoing);

    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return screen->status() == callstatus::kTalking && frames > 15 && audio->blocksDecoded() > 60; }, 30))
        << "status " << screen->status() << ", frames " << frames << ", audio blocks " << audio->blocksDecoded();
    EXPECT_GT(sim_->callRelayEchoed(), 0);
    // What came back is the front camera's picture: the colour bars the lavfi source films,
    // through the encoder, the relay and the decoder.
    {
        std::vector<std::uint8_t> filmed;
        media::Camera reference(1, 288, 352, 15, "reference", nullptr);
        ASSERT_TRUE(reference.start());
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return reference.copyLatestFrame(filmed); }, 5));
        reference.stop();
        std::lock_guard lock(frameMutex);
        ASSERT_TRUE(lastFrame);
        ASSERT_EQ(lastFrame->width * lastFrame->height, 288 * 352);
        double se = 0;
        for (std::size_t i = 0; i < 288u * 352u; ++i) {
            const double d = double(lastFrame->data[i * 4]) - filmed[i];
            se += d * d;
        }
        EXPECT_GT(10 * std::log10(255.0 * 255.0 / std::max(se / (288.0 * 352.0), 1e-9)), 25.0) << "luma PSNR, dB";
    }
    // The echoed camera picture reaches the video view and is drawn, fitted to it.
    if (auto video = screen->videoRender()) {
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return video->texturesCreated() > 3; }, 5));
        EXPECT_EQ(video->frameWidth(), VideoRender::fitFrame(288, 352, video->bounds().size).width);
    }

    screen->declineButtonPressed();
    EXPECT_TRUE(screen->closed());
    EXPECT_TRUE(engine->callOver());
    EXPECT_FALSE(audio->capturing());
    const auto s = heard();
    ASSERT_GT(s.size(), 8000u);
    double best = 0;
    for (std::size_t at = 0; at + 4000 <= s.size(); at += 2000)
        best = std::max(best, callstest::toneShare(s.data() + at, 4000, 1000, 8000));
    EXPECT_GT(best, 0.7);
}

TEST_F(CallEndToEnd, IncomingCallIsAnsweredFromTheCallScreen) {
    CallScreens::setShared(presenter);
    // The member calls us; the long poll would bring this event, the test hands it on itself.
    auto placed = sim_->control("call", {{"as", kPeer}, {"method", "voip.start"}, {"params", {{"user_id", kMe}}}});
    ASSERT_TRUE(placed["response"].contains("id")) << placed.dump();
    const std::int64_t callId = placed["response"]["id"].get<std::int64_t>();
    engine->sendCallRecievedFromId(callId, kPeer);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return presenter->currentScreen() != nullptr; }, 10));
    auto screen = presenter->currentScreen();
    EXPECT_EQ(screen->status(), callstatus::kIncomingRinging);
    EXPECT_TRUE(screen->ringing());
    EXPECT_EQ(root->presentedViewController(), screen);
    // A second call while this one rings finds the member busy.
    EXPECT_TRUE(presenter->isBusy());

    screen->answerButton().sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(screen->status(), callstatus::kAnswered);
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return screen->status() == callstatus::kTalking && frames > 5 && audio->blocksDecoded() > 20; }, 30))
        << "status " << screen->status() << ", frames " << frames;
    EXPECT_FALSE(screen->ringing());
    EXPECT_EQ(screen->buttonsView().alpha(), 1);
    EXPECT_EQ(screen->nameView().alpha(), 0);

    screen->declineButton().sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(screen->closed());
    EXPECT_TRUE(engine->callOver());
    CallScreens::setShared(nullptr);
}
