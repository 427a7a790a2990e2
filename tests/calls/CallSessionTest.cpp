#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "calls/CallSession.h"
#include "tests/calls/support/FakeRtmpServer.h"
#include "tests/calls/support/NginxServer.h"  // freeLoopbackPort
#include "tests/calls/support/RecordingDelegate.h"

using namespace callstest;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An object property's name: length and bytes, no type marker.
Bytes key(const std::string& s) {
    Bytes out(2 + s.size());
    out[0] = static_cast<std::uint8_t>(s.size() >> 8);
    out[1] = static_cast<std::uint8_t>(s.size() & 0xff);
    std::copy(s.begin(), s.end(), out.begin() + 2);
    return out;
}

const ServerMessage* findCommand(const std::vector<ServerMessage>& all, const std::string& name, int nth = 0) {
    for (const auto& m : all) {
        if (m.command == name && nth-- == 0) return &m;
    }
    return nullptr;
}

std::size_t countCommand(const std::vector<ServerMessage>& all, const std::string& name) {
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& m) { return m.command == name; }));
}

std::vector<ServerMessage> mediaMessages(const std::vector<ServerMessage>& all) {
    std::vector<ServerMessage> out;
    for (const auto& m : all) {
        if (m.type == RTMP_PACKET_TYPE_AUDIO || m.type == RTMP_PACKET_TYPE_VIDEO) out.push_back(m);
    }
    return out;
}

const std::vector<std::string> kParams{"u42", "h4sh"};

}  // namespace

TEST(CallSessionTest, ConnectCommandCarriesTheCallsArguments) {
    FakeRtmpServer server;
    TestCall call;
    call.session.connectToServerWithParamsAndSubscribePath(server.url(), kParams, "near");
    ASSERT_TRUE(runUntil([&] { return call.delegate->connected == 1; }));
    ASSERT_TRUE(server.waitFor([](const auto& all) { return findCommand(all, "connect") != nullptr; }));

    const ServerMessage connect = *findCommand(server.messages(), "connect");
    EXPECT_EQ(connect.channel, 3);
    EXPECT_EQ(connect.headerType, RTMP_PACKET_SIZE_LARGE);
    EXPECT_EQ(connect.streamId, 0);
    const Bytes expected = amfString("connect") + amfNumber(1) + Bytes{AMF_OBJECT} + key("app") + amfString("call") +
                           key("type") + amfString("nonprivate") + key("flashVer") + amfString("IOS_TAMOR") +
                           key("tcUrl") + amfString(server.url()) + key("fpad") + Bytes{AMF_BOOLEAN, 0} +
                           key("capabilities") + amfNumber(15) + key("audioCodecs") + amfNumber(2052) +
                           key("videoCodecs") + amfNumber(128) + key("videoFunction") + amfNumber(1) +
                           Bytes{0, 0, AMF_OBJECT_END} + amfString("u42") + amfString("h4sh");
    EXPECT_EQ(connect.body, expected);
}

TEST(CallSessionTest, FirstCreateStreamAnswerPublishesAndSecondPlays) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "answers reversed" : "answers in order");
        std::vector<double> pending;
        FakeRtmpServer server;
        server.setHook([&](FakeRtmpServer& s, const ServerMessage& m) {
            if (m.command != "createStream") return false;
            pending.push_back(m.transactionId);  // only the connection's thread touches it
            if (pending.size() == 2) {
                s.sendResult(m.connection, pending[reversed ? 1 : 0], 5);
                s.sendResult(m.connection, pending[reversed ? 0 : 1], 6);
            }
            return true;
        });
        TestCall call;
        call.session.connectToServerWithParamsAndSubscribePath(server.url(), kParams, "near");
        ASSERT_TRUE(runUntil([&] { return call.delegate->connected == 1; }));
        ASSERT_TRUE(server.waitFor([](const auto& all) { return findCommand(all, "createStream") != nullptr; }));
        EXPECT_TRUE(call.session.startPlayStream("far"));
        ASSERT_TRUE(server.waitFor([](const auto& all) {
            return std::any_of(all.begin(), all.end(), [](const auto& m) { return m.type == RTMP_PACKET_TYPE_CONTROL; });
        }));

        const auto all = server.messages();
        EXPECT_EQ(countCommand(all, "releaseStream"), 0u);
        const auto chunkSize = std::find_if(all.begin(), all.end(),
                                            [](const auto& m) { return m.type == RTMP_PACKET_TYPE_CHUNK_SIZE; });
        ASSERT_NE(chunkSize, all.end());
        EXPECT_EQ(chunkSize->channel, 2);
        EXPECT_EQ(chunkSize->body, (Bytes{0, 0, 4, 0}));
        const ServerMessage* fcPublish = findCommand(all, "FCPublish");
        ASSERT_NE(fcPublish, nullptr);
        EXPECT_EQ(fcPublish->strings, std::vector<std::string>{"near"});

        const ServerMessage* publish = findCommand(all, "publish");
        ASSERT_NE(publish, nullptr);
        EXPECT_EQ(publish->channel, 4);
        EXPECT_EQ(publish->headerType, RTMP_PACKET_SIZE_LARGE);
        EXPECT_EQ(publish->streamId, 5);
        EXPECT_EQ(publish->strings, (std::vector<std::string>{"near", "live"}));

        const ServerMessage* play = findCommand(all, "play");
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->channel, 8);
        EXPECT_EQ(play->streamId, 6);
        EXPECT_EQ(play->strings, std::vector<std::string>{"far"});
        EXPECT_EQ(play->numbers, std::vector<double>{-1000});

        // Set Buffer Length names the publish stream, not the played one.
        const auto control = std::find_if(all.begin(), all.end(),
                                          [](const auto& m) { return m.type == RTMP_PACKET_TYPE_CONTROL; });
        EXPECT_EQ(control->body, (Bytes{0, 3, 0, 0, 0, 5, 0, 0, 0x75, 0x30}));
        EXPECT_EQ(call.session.publishStreamId(), 5);
        EXPECT_EQ(call.session.playStreamId(), 6);
        call.session.close();
    }
}

TEST(CallSessionTest, SendQueueKeepsTheNewestTwentyInOrderAndMessagesTakeTheirKind) {
    FakeRtmpServer server;
    // No stream yet: the callee starts capturing before its publish stream exists.
    server.setHook([](FakeRtmpServer&, const ServerMessage& m) { return m.command == "createStream"; });
    TestCall call;
    call.session.connectToServerWithParamsAndSubscribePath(server.url(), kParams, "near");
    ASSERT_TRUE(runUntil([&] { return call.delegate->connected == 1; }));
    ASSERT_TRUE(server.waitFor([](const auto& all) { return findCommand(all, "createStream") != nullptr; }));

    const std::uint8_t kinds[] = {0xB2, 0x12, 0x22};
    for (int i = 0; i <= 20; ++i) {
        Bytes body(static_cast<std::size_t>(2 + i), 0xEE);
        body[0] = kinds[i % 3];
        body[1] = static_cast<std::uint8_t>(i);
        call.session.queueBody(body.data(), body.size());
    }
    call.session.startSendThread();
    ASSERT_TRUE(server.waitFor([](const auto& all) { return mediaMessages(all).size() >= 20; }));

    const auto sent = mediaMessages(server.messages());
    ASSERT_EQ(sent.size(), 20u);
    EXPECT_EQ(sent[0].headerType, RTMP_PACKET_SIZE_MEDIUM);
    // Timestamps count from the connect: one since the machine's boot would pass 24 bits on a
    // host up for hours and take the extended form that garbles multi-chunk messages.
    EXPECT_LT(sent[0].timestamp, 60'000u);
    EXPECT_LE(sent[0].timestamp, sent.back().timestamp);
    for (std::size_t n = 0; n < sent.size(); ++n) {
        const int i = static_cast<int>(n) + 1;  // body 0 was dropped
        EXPECT_EQ(sent[n].body[1], i);
        EXPECT_EQ(sent[n].body.size(), static_cast<std::size_t>(2 + i));
        EXPECT_EQ(sent[n].type, kinds[i % 3] == 0xB2 ? RTMP_PACKET_TYPE_AUDIO : RTMP_PACKET_TYPE_VIDEO);
        EXPECT_EQ(sent[n].channel, 4);
    }

    // Bodies up to their limits go out whole; one byte more is dropped.
    const Bytes audio(CallSession::kAudioBodyLimit, 0xB2), video(CallSession::kVideoBodyLimit, 0x22);
    EXPECT_TRUE(call.session.SendCallAudio(audio.data(), audio.size()));
    EXPECT_TRUE(call.session.SendCallVideo(video.data(), video.size()));
    const Bytes audioOver(CallSession::kAudioBodyLimit + 1, 0xB2), videoOver(CallSession::kVideoBodyLimit + 1, 0x22);
    EXPECT_FALSE(call.session.SendCallAudio(audioOver.data(), audioOver.size()));
    EXPECT_FALSE(call.session.SendCallVideo(videoOver.data(), videoOver.size()));
    ASSERT_TRUE(server.waitFor([](const auto& all) { return mediaMessages(all).size() >= 22; }));
    call.session.close();
    ASSERT_TRUE(server.waitForDisconnect(0));
    const auto all = mediaMessages(server.messages());
    ASSERT_EQ(all.size(), 22u);
    EXPECT_EQ(all[20].body, audio);
    EXPECT_EQ(all[21].body, video);
}

TEST(CallSessionTest, ReceivedMediaReachTheHandlersAndDataMessagesNever) {
    FakeRtmpServer server;
    TestCall call;
    call.session.connectToServerWithParamsAndSubscribePath(server.url(), kParams, "near");
    ASSERT_TRUE(runUntil([&] { return call.delegate->connected == 1 && call.session.publishStreamId() == 1; }));

    server.sendMessage(0, RTMP_PACKET_TYPE_INFO, 5, 1, amfString("onMetaData"));
    server.sendMessage(0, RTMP_PACKET_TYPE_AUDIO, 6, 1, {0xB2});
    server.sendMessage(0, RTMP_PACKET_TYPE_INFO, 5, 1, {0xB2, 7});
    server.sendMessage(0, RTMP_PACKET_TYPE_VIDEO, 7, 1, {0x12, 1, 2});
    server.sendMessage(0, RTMP_PACKET_TYPE_AUDIO, 6, 1, {0xB2, 9});
    // One connection keeps order: once the last audio is in, everything before it was handled.
    ASSERT_TRUE(runUntil([&] {
        const auto got = call.delegate->received();
        return !got.empty() && got.back().payload == Bytes{9};
    }));

    const auto got = call.delegate->received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].audio);
    EXPECT_TRUE(got[0].payload.empty());
    EXPECT_FALSE(got[1].audio);
    EXPECT_EQ(got[1].payload, (Bytes{1, 2}));
    EXPECT_TRUE(got[2].audio);
    EXPECT_EQ(got[2].payload, Bytes{9});

    call.session.close();
    EXPECT_TRUE(runUntil([&] { return call.delegate->terminated == 1; }));
}

TEST(CallSessionTest, RacingClosesUnpublishOnce) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        FakeRtmpServer server;
        TestCall call;
        call.session.connectToServerWithParamsAndSubscribePath(server.url(), kParams, "near");
        ASSERT_TRUE(runUntil([&] { return call.delegate->connected == 1 && call.session.publishStreamId() == 1; }));
        call.session.startSendThread();

        // The server's close reaches the receive thread while two other threads close.
        std::thread other([&] { call.session.close(); });
        server.sendCommand(0, "close", 0);
        call.session.close();
        other.join();

        ASSERT_TRUE(server.waitForDisconnect(0));
        const auto all = server.messages();
        EXPECT_EQ(countCommand(all, "FCUnpublish"), 1u);
        ASSERT_EQ(countCommand(all, "deleteStream"), 1u);
        EXPECT_EQ(findCommand(all, "deleteStream")->numbers, std::vector<double>{1});
        EXPECT_EQ(call.session.publishStreamId(), -1);
        EXPECT_EQ(call.session.playStreamId(), -1);
        EXPECT_TRUE(runUntil([&] { return call.delegate->terminated == 1; }));
        call.session.waitForThreads();
    }
}

// A server that stops reading leaves a media write blocked with the send lock held: the close
// (the member hanging up, on the main thread) must still end the call at once.
TEST(CallSessionTest, CloseCutsAWriteTheServerNeverTakes) {
    FakeRtmpServer server;
    std::mutex mutex;
    std::condition_variable changed;
    bool stalled = true;
    server.setHook([&](FakeRtmpServer&, const ServerMessage& m) {
        if (m.type != RTMP_PACKET_TYPE_VIDEO) return false;
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !stalled; });
        return true;
    });
    const auto resume = [&] {
        {
            std::lock_guard lock(mutex);
            stalled = false;
        }
        changed.notify_all();
    };
    // Resumes the server however the test ends, before the server goes.
    const std::shared_ptr<void> resumeAtEnd(nullptr, [&](void*) { resume(); });

    TestCall call;
    call.session.connectToServerWithParamsAndSubscribePath(server.url(), kParams, "near");
    ASSERT_TRUE(runUntil([&] { return call.delegate->connected == 1 && call.session.publishStreamId() == 1; }));

    std::atomic<int> written{0};
    std::thread writer([&] {
        const Bytes video(CallSession::kVideoBodyLimit, 0x22);
        while (call.session.SendCallVideo(video.data(), video.size())) ++written;
    });
    // The writer is stuck once its count stands still.
    bool stuck = false;
    int last = -1;
    int still = 0;
    for (int tick = 0; !stuck && tick < 1000; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = written;
        still = now == last ? still + 1 : 0;
        last = now;
        stuck = now > 0 && still >= 50;
    }
    EXPECT_TRUE(stuck) << "the server's socket took every write";

    const auto started = std::chrono::steady_clock::now();
    auto closed = std::async(std::launch::async, [&] { call.session.close(); });
    const bool closedInTime = closed.wait_for(CallSession::kCloseWait + std::chrono::seconds(3)) == std::future_status::ready;
    EXPECT_TRUE(closedInTime) << "the close waited for the blocked write";
    resume();
    closed.wait();
    writer.join();
    if (closedInTime) {
        EXPECT_LT(std::chrono::steady_clock::now() - started, CallSession::kCloseWait + std::chrono::seconds(3));
    }

    EXPECT_TRUE(server.waitForDisconnect(0));
    EXPECT_TRUE(runUntil([&] { return call.delegate->terminated == 1; }));
    call.session.waitForThreads();
}

TEST(CallSessionTest, UnusableArgumentsFailTheConnectWithoutOverflow) {
    const std::string tooLong(CallSession::kStringBufferSize, 'x');
    const std::string longest(CallSession::kStringBufferSize - 1, 'x');
    FakeRtmpServer server;
    const std::string closedPort = "rtmp://127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/call";
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::string> params;
        std::string path;
        bool connects;
    };
    const Case cases[] = {
        {"URL too long", server.url() + "/" + tooLong, kParams, "near", false},
        {"parameter too long", server.url(), {"u42", tooLong}, "near", false},
        {"stream name too long", server.url(), kParams, tooLong, false},
        {"one parameter", server.url(), {"u42"}, "near", false},
        {"not RTMP", "http://127.0.0.1/call", kParams, "near", false},
        {"nobody listening", closedPort, kParams, "near", false},
        {"longest stream name", server.url(), kParams, longest, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestCall call;
        call.session.connectToServerWithParamsAndSubscribePath(c.url, c.params, c.path);
        ASSERT_TRUE(runUntil([&] { return call.delegate->connected + call.delegate->failed > 0; }));
        EXPECT_EQ(call.delegate->connected, c.connects ? 1 : 0);
        EXPECT_EQ(call.delegate->failed, c.connects ? 0 : 1);
        call.session.close();
        call.session.waitForThreads();
    }

    // The peer's stream name, given later, is held to the same bound.
    TestCall call;
    call.session.connectToServerWithParamsAndSubscribePath(server.url(), kParams, "near");
    ASSERT_TRUE(runUntil([&] { return call.delegate->connected == 1; }));
    EXPECT_FALSE(call.session.startPlayStream(tooLong));
    EXPECT_TRUE(runUntil([&] { return call.delegate->failed == 1 && call.delegate->terminated == 1; }));
}

TEST(CallSessionTest, TwoCallsExchangeMediaBothWaysInOrder) {
    FakeRtmpServer relay;
    TestCall caller, callee;
    caller.session.connectToServerWithParamsAndSubscribePath(relay.url(), {"u1", "a"}, "caller-stream");
    callee.session.connectToServerWithParamsAndSubscribePath(relay.url(), {"u2", "b"}, "callee-stream");
    ASSERT_TRUE(runUntil([&] { return caller.delegate->connected == 1 && callee.delegate->connected == 1; }));
    for (TestCall* side : {&caller, &callee}) side->session.startSendThread();
    caller.session.startPlayStream("callee-stream");
    callee.session.startPlayStream("caller-stream");
    ASSERT_TRUE(runUntil([&] { return caller.session.playStreamId() > 0 && callee.session.playStreamId() > 0; }));
    ASSERT_TRUE(relay.waitFor([](const auto& all) { return countCommand(all, "play") == 2; }));

    // 20 bodies each way, audio and video mixed: the queue's limit, so nothing may be lost.
    auto bodyOf = [](int side, int i) {
        Bytes b{i % 4 == 3 ? std::uint8_t{0x22} : std::uint8_t{0xB2}, static_cast<std::uint8_t>(side),
                static_cast<std::uint8_t>(i)};
        b.resize(b[0] == 0xB2 ? 40 : 1500, static_cast<std::uint8_t>(i));  // video spans several chunks
        return b;
    };
    for (int i = 0; i < 20; ++i) {
        caller.session.queueBody(bodyOf(1, i).data(), bodyOf(1, i).size());
        callee.session.queueBody(bodyOf(2, i).data(), bodyOf(2, i).size());
    }
    ASSERT_TRUE(runUntil([&] { return caller.delegate->receivedCount() >= 20 && callee.delegate->receivedCount() >= 20; }));
    for (auto [side, receiver] : {std::pair{2, &caller}, std::pair{1, &callee}}) {
        const auto got = receiver->delegate->received();
        ASSERT_EQ(got.size(), 20u);
        for (int i = 0; i < 20; ++i) {
            const Bytes sent = bodyOf(side, i);
            EXPECT_EQ(got[static_cast<std::size_t>(i)].audio, sent[0] == 0xB2);
            EXPECT_EQ(got[static_cast<std::size_t>(i)].payload, Bytes(sent.begin() + 1, sent.end())) << i;
        }
    }

    // Closing one side ends that call's two threads; the other side is unharmed until it closes.
    caller.session.close();
    caller.session.waitForThreads();
    EXPECT_TRUE(runUntil([&] { return caller.delegate->terminated == 1; }));
    EXPECT_EQ(callee.delegate->terminated, 0);
    callee.session.close();
    callee.session.waitForThreads();
    EXPECT_TRUE(runUntil([&] { return callee.delegate->terminated == 1; }));
}
