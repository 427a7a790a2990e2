// The call's video end to end through the real media server: a session films and publishes,
// and what a player of that stream receives decodes into the renderer's pictures. (A session's
// own play side is checked against the fake relay: this server lets one connection either
// publish or play, not both.)
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "calls/CallNotifications.h"
#include "calls/CallSession.h"
#include "calls/CallVideo.h"
#include "platform/core/NotificationCenter.h"
#include "tests/calls/support/NginxServer.h"
#include "tests/calls/support/RecordingDelegate.h"
#include "tests/calls/support/RtmpPlayer.h"
#include "tests/calls/support/TestCameras.h"

using namespace callstest;

TEST(CallVideoRtmpTest, FilmedPicturesReachThePeerAndDecodeThere) {
    media::Camera::setDevices(testCameras());
    NginxServer server;
    ASSERT_TRUE(server.start()) << server.error();
    RtmpPlayer peer;
    ASSERT_TRUE(peer.start(server.url() + "/caller")) << server.log();
    TestCall caller;
    caller.session.connectToServerWithParamsAndSubscribePath(server.url(), {"u1", "a"}, "caller");
    ASSERT_TRUE(runUntil([&] { return caller.delegate->connected == 1 && caller.session.publishStreamId() > 0; }))
        << server.log();
    caller.session.startSendThread();

    CallVideo callerVideo([&](const std::uint8_t* b, std::size_t n) { caller.session.queueBody(b, n); },
                          CallSession::kVideoBodyLimit);
    callerVideo.setupCaptureSession(false);
    const bool got = peer.waitFor([](const auto& all) { return all.size() >= 4; }, 20);
    callerVideo.stopCaptureSession();
    media::Camera::useMachineDevices();
    ASSERT_TRUE(got) << server.log();

    // The peer's side decodes as the engine does: the payload after the frame byte.
    CallVideo peerVideo(nullptr, CallSession::kVideoBodyLimit);
    std::mutex mutex;
    std::vector<std::shared_ptr<CallVideoFrame>> pictures;
    core::NotificationCenter::defaultCenter().addObserver(&pictures, callnotes::kCallReceivedFrame,
                                                          [&](const core::Notification& n) {
                                                              std::lock_guard lock(mutex);
                                                              pictures.push_back(n.objectAs<CallVideoFrame>());
                                                          });
    const auto messages = peer.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].body.at(0), 0x12);  // the camera starts with a key frame
    for (const auto& m : messages) {
        ASSERT_EQ(m.type, RTMP_PACKET_TYPE_VIDEO);
        ASSERT_TRUE(m.body.at(0) == 0x12 || m.body[0] == 0x22);
        peerVideo.handleVideoMessage(m.body.data() + 1, m.body.size() - 1);
    }
    core::NotificationCenter::defaultCenter().removeObserver(&pictures);
    ASSERT_EQ(pictures.size(), messages.size());
    for (const auto& picture : pictures) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, CallVideo::kWidth);
        EXPECT_EQ(picture->height, CallVideo::kHeight);
        EXPECT_EQ(picture->data.size(), std::size_t(CallVideo::kWidth) * CallVideo::kHeight * 4);
    }
    caller.session.setInterrupted(true);
    caller.session.close();
    caller.session.waitForThreads();
}
