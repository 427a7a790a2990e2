// The long-poll loop against the simulator: events reach the engine through a held poll, the
// server's "failed" answers are recovered from, and a service restart is survived.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Connection.h"
#include "platform/ui/Application.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr std::int64_t kDemo = 1;
constexpr std::int64_t kFriend = 2;

class LongPollSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A port of our own, so that a restarted simulator is found where the engine left it.
        int port = 0;
        {
            sim::Simulator probe;
            std::string error;
            ASSERT_TRUE(probe.start(error)) << error;
            port = probe.port();
        }
        sim::SimulatorOptions options;
        options.port = port;
        sim_ = new sim::Simulator(options);
        startSim();
    }
    static void TearDownTestSuite() {
        enginetest::stopTrusted(sim_);
    }
    static void startSim() {
        enginetest::startTrusted(*sim_);
    }

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;

        APIStorage::sharedStorage()->addUser(TamorUser::initWithDictionary({{"uid", kFriend}, {"first_name", "F"}}));
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            // The transport's operations post from the network thread; the engine posts on this one.
            if (!core::RunLoop::isMainThread()) return;
            notes.push_back({n.name, n.value});
        });
        engine = MessagesController::create();
        // New message ids are seen where the loop hands them over, then fetched as usual.
        engine->setNewMessagesHandler([this](const std::vector<std::int64_t>& mids) {
            received.insert(received.end(), mids.begin(), mids.end());
            engine->loadMessages(mids);
        });
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        if (engine) engine->cleanUp();
        engine.reset();
        if (loop().isManualClock()) loop().setManualClock(false);
        sim_->withState([](sim::SimState& s) {
            s.longPollFailures = 0;
            s.hostile.clear();
        });
        enginetest::forgetSession(*sim_);
    }

    static core::RunLoop& loop() { return core::RunLoop::main(); }

    // Polls received by the simulator so far.
    static int polls() {
        int n = 0;
        const Json received = sim_->control("received");
        for (const Json& call : received["calls"]) n += call["kind"] == "longpoll";
        return n;
    }
    static int calls(const std::string& method) {
        int n = 0;
        const Json received = sim_->control("received");
        for (const Json& call : received["calls"]) n += call["name"] == method;
        return n;
    }

    // Polls the simulator has still to answer with "failed".
    static int pendingFailures() {
        return sim_->withState([](sim::SimState& s) { return s.longPollFailures; });
    }

    void startPolling() {
        engine->getLongPollServer();
        ASSERT_TRUE(loop().runUntil([&] { return engine->longPollOperation && engine->l_server; }, 10));
    }

    // Runs the loop until a value that satisfies pred is posted under name (the loop has not
    // run since the action that causes it, so nothing earlier counts).
    bool waitFor(const std::string& name, const std::function<bool(const Json&)>& pred, double seconds = 10) {
        size_t seen = notes.size();
        return loop().runUntil(
            [&] {
                for (; seen < notes.size(); ++seen)
                    if (notes[seen].first == name && pred(notes[seen].second)) return true;
                return false;
            },
            seconds);
    }

    bool waitForMessage(std::int64_t mid, double seconds = 10) {
        return loop().runUntil([&] { return std::find(received.begin(), received.end(), mid) != received.end(); },
                               seconds);
    }

    std::int64_t inject(const std::string& body) {
        Json sent = sim_->control("message", {{"from", kFriend}, {"to", kDemo}, {"body", body}});
        EXPECT_TRUE(sent.contains("mid")) << sent.dump();
        return core::jsonInt64(sent, "mid");
    }

    static sim::Simulator* sim_;
    testsupport::TempDir settings;
    std::shared_ptr<MessagesController> engine;
    std::vector<std::pair<std::string, Json>> notes;
    std::vector<std::int64_t> received;
};

sim::Simulator* LongPollSim::sim_ = nullptr;

TEST_F(LongPollSim, EventsArriveThroughTheHeldPoll) {
    startPolling();
    // The poll is held; the message wakes it, well before its 25 s wait is up.
    const std::int64_t mid = inject("through the held poll");
    ASSERT_TRUE(waitForMessage(mid, 5));

    // The friend reads what the demo member wrote.
    Json own = sim_->control("call", {{"as", kDemo}, {"method", "messages.send"},
                                      {"params", {{"uid", kFriend}, {"message", "read me"}}}});
    const std::int64_t ownMid = core::jsonInt64(own, "response");
    ASSERT_GT(ownMid, 0) << own.dump();
    sim_->control("call", {{"as", kFriend}, {"method", "messages.markAsRead"},
                           {"params", {{"mids", std::to_string(ownMid)}}}});
    EXPECT_TRUE(waitFor(kMessageReadStateChanged, [&](const Json& v) {
        return core::jsonInt64(v, "mid") == ownMid && core::jsonBool(v, "read");
    }));

    sim_->control("event", {{"to", kDemo}, {"update", {2, mid, 128, kFriend}}});
    EXPECT_TRUE(waitFor(kMessageDeleteStateChanged, [&](const Json& v) {
        return core::jsonInt64(v, "mid") == mid && core::jsonBool(v, "delete");
    }));

    sim_->control("online", {{"uid", kFriend}, {"online", false}, {"timeout", true}});
    EXPECT_TRUE(waitFor(kUserBecomeOffline, [](const Json& v) { return v == kFriend; }));
    sim_->control("online", {{"uid", kFriend}, {"online", true}});
    EXPECT_TRUE(waitFor(kUserBecomeOnline, [](const Json& v) { return v == kFriend; }));

    sim_->control("typing", {{"from", kFriend}, {"to", kDemo}});
    EXPECT_TRUE(waitFor(kUserPrintUpdate, [](const Json& v) { return v == kFriend; }));
    EXPECT_EQ(engine->printingUsers.count(std::to_string(kFriend)), 1u);
}

TEST_F(LongPollSim, AMessageArrivingLiveRaisesTheBadgeToTheServicesCount) {
    auto serviceCount = [] {
        const Json answer = sim_->control("call", {{"as", kDemo}, {"method", "getCounters"}, {"params", Json::object()}});
        return core::jsonInt64(answer["response"], "messages");
    };
    auto shown = [&] { return engine->counters ? engine->counters->messages.toInt64() : -1; };
    core::UserDefaults::standard()->setBool("badgem", false);
    core::UserDefaults::standard()->setBool("badgef", true);
    engine->updateUnreadMessages();
    ASSERT_TRUE(loop().runUntil([&] { return shown() == serviceCount(); }, 10));
    startPolling();

    const std::int64_t before = shown();
    const std::int64_t mid = inject("counted as it arrives");
    ASSERT_TRUE(waitForMessage(mid, 5));
    ASSERT_EQ(serviceCount(), before + 1);
    ASSERT_TRUE(loop().runUntil([&] { return shown() == before + 1; }, 10)) << shown();
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), before + 1);

    // The member's own message, echoed back over the poll, is nobody's unread message.
    const int asked = calls("getCounters");
    Json own = sim_->control("call", {{"as", kDemo}, {"method", "messages.send"},
                                      {"params", {{"uid", kFriend}, {"message", "mine"}}}});
    ASSERT_TRUE(waitForMessage(core::jsonInt64(own, "response"), 5));
    EXPECT_EQ(calls("getCounters"), asked);
    EXPECT_EQ(shown(), before + 1);
}

TEST_F(LongPollSim, FailedAnswersAreRecoveredFrom) {
    startPolling();
    const int serverCalls = calls("messages.getLongPollServer");

    // An outdated timestamp: a new one comes with the answer, and the loop goes on with it.
    sim_->control("longpoll", {{"failed", 1}});
    ASSERT_TRUE(loop().runUntil([&] { return pendingFailures() == 0; }, 10));
    std::int64_t mid = inject("after failed 1");
    ASSERT_TRUE(waitForMessage(mid));
    EXPECT_EQ(calls("messages.getLongPollServer"), serverCalls);

    // An expired key: a new server is asked for, and events come through it.
    sim_->control("longpoll", {{"failed", 2}});
    ASSERT_TRUE(loop().runUntil([&] { return calls("messages.getLongPollServer") == serverCalls + 1; }, 10));
    mid = inject("after failed 2");
    ASSERT_TRUE(waitForMessage(mid));
}

TEST_F(LongPollSim, HostileAnswersNeitherCrashNorStopTheMessages) {
    startPolling();
    const std::int64_t ts = sim_->withState([](sim::SimState& s) { return static_cast<std::int64_t>(s.events.ts()); });
    // The next polls (the held one may or may not have reached the service yet): nested a
    // million deep, then a message with half an emoji and a stray byte.
    sim_->control("hostile", {{"method", "longpoll"}, {"nest", 1000000}});
    sim_->control("hostile", {{"method", "longpoll"},
                              {"body", "{\"ts\":" + std::to_string(ts) +
                                           ",\"updates\":[[4,999,1,2,0,\"\",\"half \\ud83d \xff\"]]}"}});
    const std::int64_t mid = inject("wakes a held poll");
    ASSERT_TRUE(waitForMessage(999)) << "the mended answer was not used";
    ASSERT_TRUE(waitForMessage(mid));
    ASSERT_TRUE(waitForMessage(inject("after the hostile answers")));
}

TEST_F(LongPollSim, APositionThatKeepsFailingIsGivenUpForANewServer) {
    startPolling();
    loop().setManualClock(true);
    const int serverCalls = calls("messages.getLongPollServer");
    sim_->control("hostile", {{"method", "longpoll"}, {"body", "{\"ts\":"}, {"count", 3}});
    inject("wakes a held poll");
    // Three answers that never parse: at once, after a second, then after two more a new server.
    ASSERT_TRUE(loop().runUntil([&] { return engine->longPollFailureCount() == 2 && !engine->longPollOperation; }, 10));
    loop().advance(1);
    ASSERT_TRUE(loop().runUntil([&] { return engine->longPollFailureCount() == 3 && !engine->longPollOperation; }, 10));
    EXPECT_EQ(calls("messages.getLongPollServer"), serverCalls);
    loop().advance(2);
    ASSERT_TRUE(loop().runUntil([&] { return calls("messages.getLongPollServer") == serverCalls + 1; }, 10));
    loop().setManualClock(false);
    // (A message from before the new position may be skipped by it, as a new server does.)
    ASSERT_TRUE(waitForMessage(inject("through the new server")));
    EXPECT_EQ(engine->longPollFailureCount(), 0);
}

TEST_F(LongPollSim, ARestartedServiceIsPolledAgainWithinThirtySeconds) {
    loop().setManualClock(true);
    startPolling();
    const std::string server = *engine->l_server;

    sim_->stop();
    // The loop tries at once, then waits longer after each failure.
    ASSERT_TRUE(loop().runUntil([&] { return engine->longPollFailureCount() >= 2 && !engine->longPollOperation; }, 10));
    for (int i = 0; i < 6; ++i) {
        const int failures = engine->longPollFailureCount();
        loop().advance(MessagesController::longPollRetryDelay(failures));
        ASSERT_TRUE(loop().runUntil([&] { return engine->longPollFailureCount() > failures; }, 10));
        ASSERT_TRUE(loop().runUntil([&] { return !engine->longPollOperation; }, 10));
    }
    ASSERT_EQ(MessagesController::longPollRetryDelay(engine->longPollFailureCount()), 30);

    startSim();
    // A pending event makes the first poll after the restart answer at once.
    const int before = polls();
    const std::int64_t mid = inject("after the restart");
    double waited = 0;
    while (polls() == before && waited < 30) {
        loop().advance(1);
        waited += 1;
        loop().runUntil([&] { return polls() > before; }, 0.2);
    }
    ASSERT_GT(polls(), before);
    EXPECT_LE(waited, 30);
    EXPECT_EQ(*engine->l_server, server);

    loop().setManualClock(false);
    ASSERT_TRUE(waitForMessage(mid));
    EXPECT_EQ(engine->longPollFailureCount(), 0);
}

}  // namespace
