// The call engine's signalling and states against the simulator, with a recording stand-in for
// the media connection: the test plays the connection's outcomes and the peer's side.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorAPIController.h"
#include "calls/CallNotifications.h"
#include "calls/CallScreens.h"
#include "calls/CallSession.h"
#include "calls/VoipController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/media/Camera.h"
#include "platform/media/Proximity.h"
#include "platform/ui/AlertView.h"
#include "tests/calls/support/FakeTransport.h"
#include "tests/calls/support/TestCameras.h"
#include "sim/SimState.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/platform/core/LogCapture.h"

using callstest::FakeTransport;
using Json = nlohmann::json;

namespace {

constexpr std::int64_t kDemoMember = 1;    // the demo member
constexpr std::int64_t kCallee = 2;  // a member of the demo world who takes calls

class FakeScreens : public CallScreens {
public:
    bool isBusy() override { return busy; }
    void presentIncomingCall(const std::shared_ptr<TamorUser>&) override { ++presented; }
    bool busy = false;
    int presented = 0;
};

// A media server on loopback that takes the call's connection and then says nothing, or
// answers its handshake with garbage.
class RawMediaServer {
public:
    enum Kind { Silent, Garbage };
    explicit RawMediaServer(Kind kind) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 1) != 0) return;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, kind] { serve(kind); });
    }
    ~RawMediaServer() {
        ::shutdown(listener_, SHUT_RDWR);  // ends an accept still waiting
        if (const int c = client_.load(); c >= 0) ::shutdown(c, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "rtmp://127.0.0.1:" + std::to_string(port_) + "/voip"; }
    bool accepted() const { return client_.load() >= 0; }

private:
    void serve(Kind kind) {
        const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        client_ = c;
        if (kind == Garbage) {
            // The client's version byte and signature, then random bytes where the server's
            // signature and echo belong, then chunks that continue no message.
            std::vector<std::uint8_t> buffer(1537);
            for (std::size_t got = 0; got < buffer.size();) {
                const ssize_t n = ::recv(c, buffer.data() + got, buffer.size() - got, 0);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            std::mt19937 random(68);
            std::vector<std::uint8_t> garbage(1 + 2 * 1536);
            for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
            garbage[0] = 3;  // the plain protocol's version, so that the client reads on
            garbage.insert(garbage.end(), 64, 0xFF);
            ::send(c, garbage.data(), garbage.size(), MSG_NOSIGNAL);
        }
        char sink[4096];
        while (::recv(c, sink, sizeof sink, 0) > 0) {}
        ::close(c);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> client_{-1};
    std::thread thread_;
};

}  // namespace

class VoipControllerTest : public enginetest::SimulatorSuite {
protected:

    void SetUp() override {
        enginetest::signInDemoMember(*sim_);
        media::Camera::setDevices(callstest::testCameras(2));
        engine = VoipController::create(transport);
        for (const char* name : {callnotes::kCallDidInited, callnotes::kCallDidAccepted, callnotes::kCallDidDeclined,
                                 callnotes::kVideoCaptureDidStarted, callnotes::kVideoCaptureDidStoped}) {
            core::NotificationCenter::defaultCenter().addObserver(this, name, [this](const core::Notification& n) {
                notes.push_back(n.name);
                if (auto camera = n.objectAs<media::Camera>()) cameras.push_back(camera->device());
            });
        }
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        // A request still in flight (a hang-up, a late set-up answer) would count in the next test.
        engine->hangupCall();
        settle();
        engine.reset();
        CallScreens::setShared(nullptr);
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        enginetest::forgetSession(*sim_);
        media::Camera::useMachineDevices();
    }

    static bool run(const std::function<bool()>& pred) { return core::RunLoop::main().runUntil(pred, 10); }
    // Lets every request in flight be answered when nothing visible is expected of the answers
    // (one answer may send the next request: the wait lasts until none is left).
    static void settle() {
        EXPECT_TRUE(run([] { return TamorAPIController::Instance()->allRequests.empty(); })) << "a request was never answered";
    }

    // A voip method called as another member, as that member's client would.
    static Json peer(const std::string& method, Json params, std::int64_t as = kCallee) {
        return sim_->control("call", {{"as", as}, {"method", method}, {"params", std::move(params)}})["response"];
    }
    // The params of each call of a method that the demo member's client sent.
    static std::vector<Json> sent(const std::string& method) {
        std::vector<Json> out;
        const Json received = sim_->control("received");
        for (const Json& call : received["calls"])
            if (call["name"] == method) out.push_back(call["params"]);
        return out;
    }
    static std::int64_t num(const Json& params, const char* key) { return core::jsonToInt64(params[key]); }

    void ping() {
        engine->timerProc();
        ASSERT_TRUE(run([&] { return !engine->pingSended(); }));
    }
    // An outgoing call to the peer, up to the media connection's set-up.
    std::int64_t placeCall() {
        const auto before = transport->connects.size();
        engine->startVoipWithUser(kCallee);
        EXPECT_TRUE(run([&] { return transport->connects.size() == before + 1; }));
        return engine->callId().value_or(0);
    }
    // The peer's client, ringing, then answering.
    static void peerAnswers(std::int64_t id) {
        peer("voip.received", {{"call_id", id}, {"from_id", kDemoMember}});
        peer("voip.reply", {{"call_id", id}, {"from_id", kDemoMember}});
    }
    // The peer places a call to the demo member, and the long poll hands it to the engine.
    std::int64_t ringFromPeer() {
        const std::int64_t id = core::jsonToInt64(peer("voip.start", {{"user_id", kDemoMember}})["id"]);
        engine->sendCallRecievedFromId(id, kCallee);
        EXPECT_TRUE(run([&] { return engine->hasPingTimer(); }));
        return id;
    }
    static std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        for (const auto& alert : ui::AlertView::visibleAlerts()) texts.push_back(alert->message());
        return texts;
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<VoipController> engine;
    std::vector<std::string> notes;
    std::vector<int> cameras;
};


TEST_F(VoipControllerTest, OutgoingCallConnectsAndIsAcceptedByOnePingWithReceivedAndReply) {
    const std::int64_t id = placeCall();
    ASSERT_GT(id, 0);
    const auto& connect = transport->connects.at(0);
    EXPECT_EQ(connect.server, sim_->withState([](sim::SimState& s) { return s.rtmpUrl; }));
    ASSERT_EQ(connect.params.size(), 2u);
    EXPECT_EQ(connect.params[0], "u1");
    EXPECT_EQ(connect.path, "call" + std::to_string(id) + "_1");
    EXPECT_TRUE(engine->callInProgress());

    engine->rtmpDidConnected();
    EXPECT_EQ(transport->sendThreads, 1);
    EXPECT_TRUE(engine->hasPingTimer());
    EXPECT_TRUE(transport->played.empty());  // the caller waits for the answer

    peerAnswers(id);
    ping();
    EXPECT_EQ(notes, (std::vector<std::string>{"videoCaptureDidStarted", "callDidAccepted"}));
    EXPECT_EQ(transport->played, std::vector<std::string>{"call" + std::to_string(id) + "_2"});
    ASSERT_TRUE(run([&] { return sent("voip.setDevices").size() == 1; }));
    EXPECT_EQ(num(sent("voip.setDevices")[0], "camera"), 1);
    // The front camera films, and its pictures reach the send queue as video bodies.
    EXPECT_EQ(cameras, std::vector<int>{1});
    ASSERT_TRUE(run([&] { return transport->bodyCount() > 0; }));
    {
        std::lock_guard lock(transport->mutex);
        EXPECT_EQ(transport->bodies[0][0], 0x12);
    }

    // The button, then the end of the read loop: one hang-up reaches the service.
    engine->hangupCall();
    engine->hangupCall();
    engine->hangupCallTerminated();
    ASSERT_TRUE(run([&] { return sent("voip.hangup").size() == 1; }));
    settle();
    EXPECT_EQ(sent("voip.hangup").size(), 1u);
    EXPECT_EQ(num(sent("voip.hangup")[0], "call_id"), id);
    EXPECT_EQ(sent("voip.hangup")[0]["reason"], "hangup");
    EXPECT_FALSE(engine->callInProgress());
    EXPECT_FALSE(engine->hasPingTimer());
    EXPECT_EQ(engine->captureSession(), nullptr);
    EXPECT_TRUE(transport->interrupted);
    EXPECT_EQ(notes.back(), "callDidDeclined");
    EXPECT_TRUE(alertTexts().empty());
}

TEST_F(VoipControllerTest, PeerHangUpsEndTheCallWithoutAHangUpOfOurs) {
    struct Case {
        const char* name;
        bool incoming;
        bool answered;  // the member took the call before the peer hung up
    };
    for (const Case& c : {Case{"reply and hangup in one answer", false, false}, Case{"callee in call", true, true},
                          Case{"callee still ringing", true, false}}) {
        SCOPED_TRACE(c.name);
        sim_->control("clear");
        notes.clear();
        transport->closes = 0;
        std::int64_t id = 0;
        if (c.incoming) {
            id = ringFromPeer();
            if (c.answered) {
                engine->acceptCall();
                ASSERT_TRUE(run([&] { return engine->callInProgress(); }));
                engine->rtmpDidConnected();
            }
            peer("voip.hangup", {{"call_id", id}, {"from_id", kCallee}, {"reason", "hangup"}});
        } else {
            id = placeCall();
            engine->rtmpDidConnected();
            peerAnswers(id);
            peer("voip.hangup", {{"call_id", id}, {"from_id", kDemoMember}, {"reason", "hangup"}});
        }
        const auto played = transport->played.size();
        ping();
        EXPECT_TRUE(engine->callOver());
        EXPECT_FALSE(engine->callInProgress());
        EXPECT_FALSE(engine->hasPingTimer());
        EXPECT_EQ(transport->played.size(), played);  // "hangup" wins over "reply"
        const bool media = !c.incoming || c.answered;
        EXPECT_EQ(transport->closes, media ? 1 : 0);
        // With a connection its end brings the notification; while ringing it comes at once.
        if (media) engine->hangupCallTerminated();
        EXPECT_EQ(notes.back(), "callDidDeclined");
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "callDidDeclined"), 1);
        // A late press of the answer button does nothing.
        engine->acceptCall();
        settle();
        EXPECT_EQ(sent("voip.hangup").size(), 0u);
        EXPECT_EQ(sent("voip.reply").size(), c.answered ? 1u : 0u);
        EXPECT_TRUE(alertTexts().empty());
    }
}

TEST_F(VoipControllerTest, IncomingCallRingsThenConnectsOnAnswerKeepingItsPingTimer) {
    auto screens = std::make_shared<FakeScreens>();
    CallScreens::setShared(screens);
    const std::int64_t id = ringFromPeer();
    EXPECT_EQ(screens->presented, 1);
    EXPECT_EQ(engine->fromId(), kCallee);
    ASSERT_EQ(sent("voip.received").size(), 1u);
    EXPECT_EQ(num(sent("voip.received")[0], "call_id"), id);
    EXPECT_TRUE(transport->connects.empty());

    engine->acceptCall();
    ASSERT_TRUE(run([&] { return transport->connects.size() == 1; }));
    const auto& connect = transport->connects[0];
    ASSERT_EQ(connect.params.size(), 2u);
    EXPECT_EQ(connect.params[0], "u1");
    EXPECT_FALSE(connect.params[1].empty());
    EXPECT_EQ(connect.path, "call" + std::to_string(id) + "_1");

    const core::Timer* timer = engine->pingTimer();
    engine->rtmpDidConnected();
    EXPECT_EQ(engine->pingTimer(), timer);
    EXPECT_EQ(transport->played, std::vector<std::string>{"call" + std::to_string(id) + "_2"});
    EXPECT_EQ(notes, (std::vector<std::string>{"videoCaptureDidStarted", "callDidInited"}));
    ASSERT_TRUE(run([&] { return sent("voip.setDevices").size() == 1; }));
    EXPECT_EQ(num(sent("voip.setDevices")[0], "from_id"), kCallee);
}

TEST_F(VoipControllerTest, ABusyMemberRefusesAnIncomingCallAndKeepsTheCurrentOne) {
    for (bool screenBusy : {true, false}) {
        SCOPED_TRACE(screenBusy ? "a modal screen" : "a call going on");
        sim_->control("clear");
        auto screens = std::make_shared<FakeScreens>();
        screens->busy = screenBusy;
        CallScreens::setShared(screens);
        std::optional<std::int64_t> current;
        if (!screenBusy) current = placeCall();
        const std::int64_t id = core::jsonToInt64(peer("voip.start", {{"user_id", kDemoMember}}, 3)["id"]);
        engine->sendCallRecievedFromId(id, 3);
        ASSERT_TRUE(run([&] { return !sent("voip.hangup").empty(); }));
        const Json hangup = sent("voip.hangup")[0];
        EXPECT_EQ(num(hangup, "call_id"), id);
        EXPECT_EQ(num(hangup, "from_id"), 3);
        EXPECT_EQ(hangup["reason"], "hangup");
        EXPECT_TRUE(sent("voip.received").empty());
        EXPECT_EQ(screens->presented, 0);
        EXPECT_EQ(engine->callId(), current);
        EXPECT_EQ(engine->callOver(), screenBusy);
        engine->hangupCall();
    }
}

TEST_F(VoipControllerTest, OnePingAtATime) {
    placeCall();
    engine->timerProc();
    engine->timerProc();
    ASSERT_TRUE(run([&] { return !engine->pingSended(); }));
    EXPECT_EQ(sent("voip.ping").size(), 1u);
    engine->timerProc();
    ASSERT_TRUE(run([&] { return !engine->pingSended(); }));
    EXPECT_EQ(sent("voip.ping").size(), 2u);
}

// A hang-up before the set-up answers came must end that very call: no connection, no media,
// and the service told about this call, not the one before.
TEST_F(VoipControllerTest, AHangUpBeforeTheSetUpAnswersEndsThatCall) {
    const std::int64_t first = placeCall();
    engine->hangupCall();

    engine->startVoipWithUser(kCallee);
    engine->hangupCall();
    ASSERT_TRUE(run([&] { return sent("voip.hangup").size() == 2; }));
    settle();
    // Each call hung up once, under its own id (the two may reach the service in either order).
    std::vector<std::int64_t> ids;
    for (const Json& hangup : sent("voip.hangup")) ids.push_back(num(hangup, "call_id"));
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], first);
    EXPECT_GT(ids[1], first);
    EXPECT_TRUE(sent("voip.init").size() == 1);  // only the first call's
    EXPECT_EQ(transport->connects.size(), 1u);

    // The callee hangs up after answering, before the answer's set-up arrived.
    sim_->control("clear");
    ringFromPeer();
    engine->acceptCall();
    engine->hangupCall();
    ASSERT_TRUE(run([&] { return sent("voip.reply").size() == 1 && sent("voip.hangup").size() == 1; }));
    settle();
    EXPECT_EQ(transport->connects.size(), 1u);
    engine->rtmpDidConnected();  // a late report of a connection must not start media either
    EXPECT_TRUE(transport->played.empty());
    EXPECT_EQ(engine->captureSession(), nullptr);
}

TEST_F(VoipControllerTest, ConnectionFailuresAlertHangUpAndClose) {
    struct Case {
        const char* name;
        void (VoipController::*outcome)();
        const char* alert;
    };
    for (const Case& c : {Case{"no connection", &VoipController::rtmpConnectFailed, "ConnectionUnableCall"},
                          Case{"connection lost", &VoipController::hangupCallTerminated, "ConnectionLostCall"}}) {
        SCOPED_TRACE(c.name);
        sim_->control("clear");
        notes.clear();
        const std::int64_t id = placeCall();
        ((*engine).*c.outcome)();
        EXPECT_EQ(alertTexts(), std::vector<std::string>{core::Strings::localized(c.alert)});
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "callDidDeclined"), 1);
        EXPECT_TRUE(engine->callOver());
        ASSERT_TRUE(run([&] { return sent("voip.hangup").size() == 1; }));
        EXPECT_EQ(num(sent("voip.hangup")[0], "call_id"), id);
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
    }
}

// A media server that takes the connection and says nothing, or answers the handshake with
// garbage: the call is never reported connected, and ends as one that could not be connected
// (the silent one once the bound has passed).
TEST_F(VoipControllerTest, ACallToASilentOrGarbageMediaServerCouldNotBeConnected) {
    for (const auto kind : {RawMediaServer::Silent, RawMediaServer::Garbage}) {
        SCOPED_TRACE(kind == RawMediaServer::Silent ? "silent" : "garbage");
        RawMediaServer server(kind);
        LogCapture log;
        notes.clear();
        sim_->control("clear");
        sim_->control("voip", {{"rtmp_url", server.url()}});
        auto live = VoipController::create(std::make_shared<CallSession>());
        live->startVoipWithUser(kCallee);
        ASSERT_TRUE(run([&] { return server.accepted(); }));
        if (kind == RawMediaServer::Silent) {
            auto& loop = core::RunLoop::main();
            loop.setManualClock(true);
            loop.advance(VoipController::kConnectTimeout / 2);
            EXPECT_FALSE(live->callOver());
            loop.advance(VoipController::kConnectTimeout);
            loop.setManualClock(false);
        }
        ASSERT_TRUE(run([&] { return live->callOver(); }));
        bool couldNot = false, connected = false;
        for (const auto& line : log.taken()) {
            couldNot |= line.find(": could not be connected") != std::string::npos;
            connected |= line.find(": connected") != std::string::npos;
        }
        EXPECT_TRUE(couldNot);
        EXPECT_FALSE(connected);
        EXPECT_EQ(alertTexts(), std::vector<std::string>{core::Strings::localized("ConnectionUnableCall")});
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "callDidDeclined"), 1);
        ASSERT_TRUE(run([&] { return sent("voip.hangup").size() == 1; }));
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        live.reset();  // waits for the connection's threads
        settle();
    }
    sim_->control("voip", {{"rtmp_url", "rtmp://127.0.0.1:1935/voip"}});
}

TEST_F(VoipControllerTest, CameraButtonsDuringACall) {
    const std::int64_t id = placeCall();
    engine->rtmpDidConnected();
    peerAnswers(id);
    ping();
    ASSERT_EQ(cameras, std::vector<int>{1});
    ASSERT_TRUE(run([&] { return sent("voip.setDevices").size() == 1; }));  // the answer's camera
    notes.clear();
    sim_->control("clear");

    engine->setVideoEnabled(false);
    EXPECT_TRUE(media::Proximity::monitoringEnabled());
    ASSERT_TRUE(run([&] { return sent("voip.setDevices").size() == 1; }));
    engine->setVideoEnabled(true);
    EXPECT_FALSE(media::Proximity::monitoringEnabled());
    ASSERT_TRUE(run([&] { return sent("voip.setDevices").size() == 2; }));
    EXPECT_EQ(num(sent("voip.setDevices")[0], "camera"), 0);
    EXPECT_EQ(num(sent("voip.setDevices")[1], "camera"), 1);

    engine->setBackCamera(true);
    EXPECT_EQ(notes, (std::vector<std::string>{"videoCaptureDidStoped", "videoCaptureDidStarted", "videoCaptureDidStoped",
                                               "videoCaptureDidStarted"}));
    EXPECT_EQ(cameras, (std::vector<int>{1, 1, 0}));

    // One camera serves whatever is asked; with none nothing starts.
    media::Camera::setDevices(callstest::testCameras(1));
    engine->setBackCamera(false);
    EXPECT_EQ(cameras.back(), 0);
    media::Camera::setDevices({});
    engine->setBackCamera(true);
    EXPECT_EQ(notes.back(), "videoCaptureDidStoped");
    EXPECT_EQ(engine->captureSession(), nullptr);
}

// The demo's callee: the simulator answers for the called member when asked to.
TEST_F(VoipControllerTest, TheSimulatorCanAnswerForTheCalledMember) {
    sim_->control("voip", {{"auto_answer", true}, {"rtmp_url", "rtmp://127.0.0.1:1/demo"}});
    const std::int64_t id = placeCall();
    sim_->control("voip", {{"auto_answer", false}, {"rtmp_url", "rtmp://127.0.0.1:1935/voip"}});
    EXPECT_EQ(transport->connects.at(0).server, "rtmp://127.0.0.1:1/demo");
    engine->rtmpDidConnected();
    ping();
    EXPECT_EQ(notes.back(), "callDidAccepted");
    EXPECT_EQ(transport->played, std::vector<std::string>{"call" + std::to_string(id) + "_2"});
}
