// The long-poll answers and events, fed to an engine whose requests are recorded; polls go to
// a small loopback server where a test needs them to run.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "messaging/CallEngine.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Reachability.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineTestSupport.h"

namespace {

using core::Json;
using enginetest::EngineTest;

constexpr std::int64_t kOwnId = 1;

class LongPoll : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        api = TamorAPIController::Instance();
        savedUserId = api->user_id;
        api->user_id = kOwnId;
        // Each request remembers how many notifications came before it.
        engine->setRequestSender([this](const std::shared_ptr<TamorRequest>& r) {
            sent.push_back(r);
            sentAfter.push_back(notes.size());
        });
        for (std::int64_t uid : {kOwnId, std::int64_t{5}, std::int64_t{6}})
            APIStorage::sharedStorage()->addUser(TamorUser::initWithDictionary({{"uid", uid}, {"first_name", "M"}}));
    }
    void TearDown() override {
        engine->cleanUp();
        api->user_id = savedUserId;
        core::Reachability::setStatus(core::NetworkStatus::ReachableViaWiFi);
        if (core::RunLoop::main().isManualClock()) core::RunLoop::main().setManualClock(false);
        EngineTest::TearDown();
    }

    void feed(const Json& answer) { engine->parseLongPollResponce(answer); }
    void feedEvents(const Json& updates) { feed({{"ts", 100}, {"updates", updates}}); }

    // The values posted under any of the names, in posting order, as {name: value}.
    std::vector<Json> postedOf(std::initializer_list<const char*> names) const {
        std::vector<Json> out;
        for (const auto& [n, v] : notes)
            for (const char* name : names)
                if (n == name) out.push_back({{n, v}});
        return out;
    }

    template <class R>
    std::vector<std::pair<std::shared_ptr<R>, size_t>> sentOf() const {
        std::vector<std::pair<std::shared_ptr<R>, size_t>> out;
        for (size_t i = 0; i < sent.size(); ++i)
            if (auto r = std::dynamic_pointer_cast<R>(sent[i])) out.push_back({r, sentAfter[i]});
        return out;
    }
    // The execute requests whose script holds the text.
    std::vector<std::shared_ptr<execute_req>> scriptsWith(const std::string& part) const {
        std::vector<std::shared_ptr<execute_req>> out;
        for (auto& [r, at] : sentOf<execute_req>())
            if (r->code.asString().find(part) != std::string::npos) out.push_back(r);
        return out;
    }

    std::shared_ptr<TamorAPIController> api;
    Json savedUserId;
    std::vector<size_t> sentAfter;
};

Json read(std::int64_t mid, bool v) { return {{kMessageReadStateChanged, {{"mid", mid}, {"read", v}}}}; }
Json del(std::int64_t mid, bool v) { return {{kMessageDeleteStateChanged, {{"mid", mid}, {"delete", v}}}}; }

TEST_F(LongPoll, FlagEventsPostReadAndDeleteChangesInTheirOrder) {
    struct Case {
        Json event;
        std::vector<Json> posts;
        bool countersRefreshed;
        std::optional<bool> pendingRead;  // what a pending send records for mid 10
    };
    const std::vector<Case> cases = {
        {{1, 10, 0}, {read(10, true), del(10, false)}, false, true},
        {{1, 10, 129}, {read(10, false), del(10, true)}, false, false},
        {{2, 10, 129}, {read(10, false), del(10, true)}, true, false},
        {{2, 10, 1}, {read(10, false)}, false, false},
        {{2, 10, 128}, {del(10, true)}, true, std::nullopt},
        {{3, 10, 129}, {del(10, false), read(10, true)}, true, true},
        {{3, 10, 0}, {}, true, std::nullopt},
        {{0, 10}, {{{kMessageDidDeleted, 10}}}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event.dump());
        notes.clear();
        sent.clear();
        sentAfter.clear();
        engine->pendingRead.clear();
        engine->pendingMessages = {enginetest::message(0, 5, 1)};
        feedEvents(Json::array({c.event}));
        EXPECT_EQ(postedOf({kMessageReadStateChanged, kMessageDeleteStateChanged, kMessageDidDeleted}), c.posts);
        EXPECT_EQ(sentOf<getCounters_req>().size(), c.countersRefreshed ? 1u : 0u);
        if (c.pendingRead) {
            ASSERT_TRUE(engine->pendingRead.count(10));
            EXPECT_EQ(engine->pendingRead[10], *c.pendingRead);
        } else {
            EXPECT_TRUE(engine->pendingRead.empty());
        }
    }
}

TEST_F(LongPoll, ReadChangesReachTheListedDialogButNotPendingReadWithoutASend) {
    auto listed = enginetest::message(10, 5, 1000);
    listed->read_state = 0;
    engine->insertMessageToArray(listed);
    feedEvents({{3, 10, 1}});
    EXPECT_EQ(listed->read_state.toInt(), 1);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), std::vector<Json>{2});
    EXPECT_TRUE(engine->pendingRead.empty());

    feedEvents({{1, 10, 1}});
    EXPECT_EQ(listed->read_state.toInt(), 0);
}

TEST_F(LongPoll, RepeatedTypingInADialogOnlyRefreshesItsTime) {
    core::Clock::setNow(1000);
    feedEvents({{61, 5, 1}});
    core::Clock::setNow(1003);
    feedEvents({{61, 5, 1}});
    ASSERT_EQ(engine->printingUsers["5"].size(), 1u);
    const auto& record = engine->printingUsers["5"][0];
    EXPECT_EQ(record->lastTime, 1003);
    EXPECT_FALSE(record->chatId);
    EXPECT_EQ(record->u->uid.toInt64(), 5);
    EXPECT_EQ(posted(kUserPrintUpdate), std::vector<Json>{5});
}

TEST_F(LongPoll, TypingOfTheUserOrOfAnUnknownMemberIsIgnored) {
    feedEvents({{61, kOwnId, 1}, {62, kOwnId, 7}, {61, 999, 1}, {62, 999, 7}});
    EXPECT_TRUE(engine->printingUsers.empty());
    EXPECT_TRUE(posted(kUserPrintUpdate).empty());
}

TEST_F(LongPoll, NewChatTypistsAreAnnouncedAgainAfterEveryLaterEvent) {
    feedEvents({{62, 5, 7}, {62, 6, 8}, {62, 5, 7}});
    EXPECT_EQ(posted(kUserPrintUpdate), (std::vector<Json>{-7, -7, -8, -7, -8}));
    ASSERT_EQ(engine->printingUsers["-7"].size(), 1u);
    EXPECT_EQ(engine->printingUsers["-7"][0]->chatId, 7);
    EXPECT_EQ(engine->printingUsers["-8"][0]->u->uid.toInt64(), 6);
}

TEST_F(LongPoll, NewMessagesAreHandedOverOnceAfterTheCountersNotice) {
    std::vector<std::pair<std::vector<std::int64_t>, size_t>> batches;  // ids, notifications before
    engine->setNewMessagesHandler([&](const std::vector<std::int64_t>& mids) { batches.push_back({mids, notes.size()}); });
    feedEvents({{4, 101, 1, 5}, {4, 102, 1, 5}, {8, -5, 0}, {4, 103, 1, 6}});
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].first, (std::vector<std::int64_t>{101, 102, 103}));
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[batches[0].second - 1].first, kCountersDidChanged);

    // An answer without events still tells the counters, and hands nothing over.
    notes.clear();
    feed({{"ts", 101}});
    EXPECT_EQ(posted(kCountersDidChanged).size(), 1u);
    EXPECT_EQ(batches.size(), 1u);
}

struct RecordingCalls : CallEngine {
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    bool callInProgress() override { return false; }
    void sendCallRecievedFromId(std::int64_t callId, std::int64_t fromId) override {
        // The caller is in the memory cache by now.
        ASSERT_TRUE(APIStorage::sharedStorage()->getUser(fromId));
        calls.push_back({callId, fromId});
    }
};

TEST_F(LongPoll, MembersComeAndGoAndCallsReachTheCallEngine) {
    auto calls = std::make_shared<RecordingCalls>();
    CallEngine::setShared(calls);
    auto member = APIStorage::sharedStorage()->getUser(5);
    feedEvents({{8, -5, 0}});
    EXPECT_EQ(member->online.toInt(), 1);
    feedEvents({{9, -5, 1}, {110, 0, {{"from_id", 77}, {"call_id", 9001}, {"first_name", "Olga"},
                                      {"last_name", "K"}, {"photo_medium_rec", "http://127.0.0.1/p.png"}}}});
    CallEngine::setShared(nullptr);
    EXPECT_EQ(member->online.toInt(), 0);
    EXPECT_EQ(posted(kUserBecomeOnline), std::vector<Json>{5});
    EXPECT_EQ(posted(kUserBecomeOffline), std::vector<Json>{5});
    ASSERT_EQ(calls->calls.size(), 1u);
    EXPECT_EQ(calls->calls[0], (std::pair<std::int64_t, std::int64_t>{9001, 77}));
    auto caller = APIStorage::sharedStorage()->getUser(77);
    ASSERT_TRUE(caller);
    EXPECT_EQ(caller->first_name.toString(), "Olga");
    EXPECT_EQ(caller->photo_medium_rec.toString(), "http://127.0.0.1/p.png");
}

TEST_F(LongPoll, ChangedChatsAreReloadedAtOnceOrAfterASecond) {
    core::RunLoop::main().setManualClock(true);
    feedEvents({{51, 7, 0}, {51, 8, 1}});
    auto chat = [&](int id) { return scriptsWith("\"chat_id\":\"" + std::to_string(id) + "\"").size(); };
    EXPECT_EQ(chat(7), 1u);
    EXPECT_EQ(chat(8), 0u);
    core::RunLoop::main().advance(0.9);
    EXPECT_EQ(chat(8), 0u);
    core::RunLoop::main().advance(0.2);
    ASSERT_EQ(chat(8), 1u);

    // The chat's information arrives with its members, who go to the cache.
    std::shared_ptr<messages_getChat_req> carrier;
    core::NotificationCenter::defaultCenter().addObserver(this, kChatInfoDidLoaded, [&](const core::Notification& n) {
        carrier = n.objectAs<messages_getChat_req>();
    });
    answer(scriptsWith("\"chat_id\":\"8\"")[0],
           {{"info", {{"chat_id", 8}, {"title", "Trip"}, {"admin_id", 5}, {"users", {5, 78}}}},
            {"users", {{{"uid", 5}, {"first_name", "M"}}, {{"uid", 78}, {"first_name", "N"}}}}});
    ASSERT_TRUE(carrier);
    auto info = carrier->responseAs<messages_getChat_res>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title.toString(), "Trip");
    EXPECT_EQ(info->users.json(), Json({5, 78}));
    EXPECT_TRUE(APIStorage::sharedStorage()->getUser(78));
}

TEST_F(LongPoll, MalformedAnswersAndEventsAreSkipped) {
    const std::vector<Json> answers = {
        Json::array(),
        "text",
        {{"updates", 5}},
        {{"ts", "x"}, {"updates", Json::array()}},
        {{"failed", 3}, {"updates", {{0, 1}}}},
        {{"ts", 1}, {"updates", {5, Json::array(), {"4", 1}, {4}, {1, 10}, {2, "x", 1}, {3, 10, nullptr}, {8},
                                  {9, -5}, {51}, {61}, {62, 5}, {110, 0, "call"}, {110, 0, {{"from_id", 5}}},
                                  {0, true}, {0, 1.5}, {999, 1}}}},
    };
    for (const Json& a : answers) feed(a);
    // An unknown "failed" is a normal answer, and a fractional id counts by its integer part;
    // nothing else is usable.
    EXPECT_EQ(posted(kMessageDidDeleted), (std::vector<Json>{1, 1}));
    EXPECT_EQ(postedOf({kMessageReadStateChanged, kMessageDeleteStateChanged, kUserPrintUpdate, kUserBecomeOnline,
                        kUserBecomeOffline}),
              std::vector<Json>{});
    EXPECT_TRUE(sent.empty());
}

// A long-poll server on loopback whose answers the test chooses.
class PollServer {
public:
    PollServer() {
        server_.Get("/im", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            queries_.push_back(req.params);
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        // One request per connection, so that stopping never waits on an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PollServer() {
        server_.stop();
        thread_.join();
    }
    void answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    size_t polls() {
        std::lock_guard lock(mutex_);
        return queries_.size();
    }
    std::multimap<std::string, std::string> lastQuery() {
        std::lock_guard lock(mutex_);
        return queries_.back();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_) + "/im"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    int status_ = 200;
    std::string body_ = R"({"ts": 1, "updates": []})";
    std::vector<std::multimap<std::string, std::string>> queries_;
};

class LongPollLoop : public LongPoll {
protected:
    // The server request is answered with the test server.
    void connect(TamorValue ts = 50) {
        engine->getLongPollServer();
        auto requests = sentOf<messages_getLongPollServer_req>();
        ASSERT_FALSE(requests.empty());
        answer(requests.back().first, {{"key", "k3y"}, {"server", server.address()}, {"ts", ts.json()}});
    }
    bool waitPolls(size_t n) {
        return core::RunLoop::main().runUntil([&] { return server.polls() >= n; }, 10);
    }
    bool waitIdle() {
        return core::RunLoop::main().runUntil([&] { return !engine->longPollOperation; }, 10);
    }
    PollServer server;
};

TEST_F(LongPollLoop, AskingForAServerIsGuardedAndALateAnswerIsIgnored) {
    engine->getLongPollServer();
    engine->getLongPollServer();
    auto requests = sentOf<messages_getLongPollServer_req>();
    ASSERT_EQ(requests.size(), 1u);

    // A failed request clears the flag and leaves no poll.
    fail(requests[0].first);
    EXPECT_FALSE(engine->connectingToLongPoll);
    engine->getLongPollServer();
    requests = sentOf<messages_getLongPollServer_req>();
    ASSERT_EQ(requests.size(), 2u);

    // Logout, then a new login's request: the old answer counts for neither.
    engine->cleanUp();
    answer(requests[1].first, {{"key", "old"}, {"server", server.address()}, {"ts", 1}});
    EXPECT_FALSE(engine->l_server);
    engine->getLongPollServer();
    requests = sentOf<messages_getLongPollServer_req>();
    ASSERT_EQ(requests.size(), 3u);
    answer(requests[1].first, {{"key", "old"}, {"server", server.address()}, {"ts", 1}});
    EXPECT_FALSE(engine->l_server);
    EXPECT_TRUE(engine->connectingToLongPoll);

    answer(requests[2].first, {{"key", "new"}, {"server", server.address()}, {"ts", 1}});
    EXPECT_EQ(engine->l_key, "new");
    EXPECT_FALSE(engine->connectingToLongPoll);
    EXPECT_TRUE(engine->longPollOperation);
}

TEST_F(LongPollLoop, PollsArePlainQueriesHeldWellPastTheWait) {
    server.answer(200, R"({"ts": 51, "updates": []})");
    connect();
    auto operation = engine->longPollOperation;
    ASSERT_TRUE(operation);
    EXPECT_FALSE(operation->postActivityNotifications());
    EXPECT_GE(operation->request().timeoutInterval(), MessagesController::kLongPollWait + 20);
    const std::string url = operation->request().url();
    EXPECT_EQ(url.rfind("http://" + server.address() + "?", 0), 0u) << url;
    // A second connect while one runs does nothing.
    engine->connectToLongPollServer();
    EXPECT_EQ(engine->longPollOperation, operation);

    ASSERT_TRUE(waitPolls(2));
    auto query = server.lastQuery();
    const std::multimap<std::string, std::string> expected = {
        {"act", "a_check"}, {"key", "k3y"}, {"ts", "51"}, {"wait", "25"}, {"mode", "8"}};
    EXPECT_EQ(query, expected);
}

TEST_F(LongPollLoop, OutdatedTimestampReconnectsWithTheNewOneAndAnExpiredKeyAsksForAServer) {
    server.answer(200, R"({"failed": 1, "ts": 77})");
    connect();
    ASSERT_TRUE(waitPolls(2));
    EXPECT_EQ(server.lastQuery().find("ts")->second, "77");
    EXPECT_EQ(sentOf<messages_getLongPollServer_req>().size(), 1u);

    server.answer(200, R"({"failed": 2})");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return sentOf<messages_getLongPollServer_req>().size() == 2; }, 10));
    const size_t polls = server.polls();
    // No poll with the old key while the new server is asked for.
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.polls(), polls);
    EXPECT_FALSE(engine->longPollOperation);
}

TEST_F(LongPollLoop, FailuresRetryAtOnceThenBackOffUntilAGoodAnswer) {
    core::RunLoop::main().setManualClock(true);
    auto& loop = core::RunLoop::main();
    server.answer(503, "down");
    connect();
    // The first failure retries at once.
    ASSERT_TRUE(waitPolls(2));
    ASSERT_TRUE(loop.runUntil([&] { return engine->longPollFailureCount() == 2 && !engine->longPollOperation; }, 10));
    // Then 1, 2, 4, 8, 16 and at most 30 seconds pass before each retry. The failure may be
    // taken in at any point of the clock's last step (as soon as its answer is back), so the wait
    // is measured from the retry's own schedule.
    for (double delay : {1, 2, 4, 8, 16, 30, 30}) {
        SCOPED_TRACE(delay);
        const size_t polls = server.polls();
        const core::Timer* retry = engine->longPollRetry();
        ASSERT_TRUE(retry);
        EXPECT_EQ(retry->interval(), delay);
        const double due = retry->firstFireTime();
        EXPECT_NEAR(due - loop.now(), delay, 0.05);
        loop.advance(due - loop.now() - 0.01);
        loop.runUntil([] { return false; }, 0.05);
        EXPECT_EQ(server.polls(), polls);
        // The one-second timer's call does not cut the wait short.
        engine->getLongPollServer();
        EXPECT_TRUE(sentOf<messages_getLongPollServer_req>().size() == 1);
        loop.advance(0.02);
        ASSERT_TRUE(waitPolls(polls + 1));
        ASSERT_TRUE(waitIdle());
    }
    // A good answer resets the count; the next failure is retried at once again.
    server.answer(200, R"({"ts": 60, "updates": []})");
    loop.advance(30);
    ASSERT_TRUE(loop.runUntil([&] { return engine->longPollFailureCount() == 0; }, 10));
    // An answer that is no JSON counts as a failure: at once, then after a second.
    server.answer(200, "not json");
    ASSERT_TRUE(loop.runUntil([&] { return engine->longPollFailureCount() == 2 && !engine->longPollOperation; }, 10));
    const size_t polls = server.polls();
    loop.runUntil([] { return false; }, 0.1);
    EXPECT_EQ(server.polls(), polls);
    loop.advance(1);
    EXPECT_TRUE(waitPolls(polls + 1));
}

// A server that answers nothing but "failed", or answers of the wrong shape, is not polled many
// times a second: the first retry goes at once, the next after a second.
TEST_F(LongPollLoop, FailedAndOddAnswersRetryAtOnceThenBackOff) {
    auto& loop = core::RunLoop::main();
    loop.setManualClock(true);
    struct Case {
        const char* body;
        bool asksForAServer;
    } cases[] = {
        {R"({"failed": 1, "ts": 9})", false},
        {R"({"updates": {}})", false},
        {R"({})", false},
        {R"({"failed": 2})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        engine->cleanUp();
        server.answer(200, c.body);
        const size_t start = server.polls();
        connect();
        ASSERT_TRUE(waitPolls(start + 1));
        if (c.asksForAServer) {
            // The expired key asks for a server at once; the same again waits a second.
            ASSERT_TRUE(loop.runUntil([&] { return !engine->longPollOperation && engine->longPollFailureCount() == 1; }, 10));
            auto requests = sentOf<messages_getLongPollServer_req>();
            answer(requests.back().first, {{"key", "k4y"}, {"server", server.address()}, {"ts", 9}});
            ASSERT_TRUE(loop.runUntil([&] { return engine->longPollFailureCount() == 2 && !engine->longPollOperation; }, 10));
            const size_t asked = sentOf<messages_getLongPollServer_req>().size();
            loop.runUntil([] { return false; }, 0.2);
            EXPECT_EQ(sentOf<messages_getLongPollServer_req>().size(), asked);
            loop.advance(1);
            EXPECT_TRUE(loop.runUntil([&] { return sentOf<messages_getLongPollServer_req>().size() == asked + 1; }, 10));
            continue;
        }
        ASSERT_TRUE(waitPolls(start + 2));
        ASSERT_TRUE(loop.runUntil([&] { return engine->longPollFailureCount() == 2 && !engine->longPollOperation; }, 10));
        const size_t polls = server.polls();
        loop.runUntil([] { return false; }, 0.2);
        EXPECT_EQ(server.polls(), polls);
        loop.advance(1);
        EXPECT_TRUE(waitPolls(polls + 1));
        ASSERT_TRUE(waitIdle());
    }
}

TEST_F(LongPollLoop, AnAnswerThatKeepsFailingAtOnePositionAsksForANewServer) {
    auto& loop = core::RunLoop::main();
    loop.setManualClock(true);
    server.answer(200, R"({"ts": 5, "updates": [[4, 1, 0, 5, 0, "", "\ud83d]])");  // cut short: never parses
    connect();
    // Two unusable answers: at once, then a second's wait.
    ASSERT_TRUE(waitPolls(2));
    ASSERT_TRUE(loop.runUntil([&] { return !engine->longPollOperation && engine->longPollFailureCount() == 2; }, 10));
    loop.advance(1);
    // The third gives the position up: a new server is asked for, after the back-off.
    ASSERT_TRUE(loop.runUntil([&] { return !engine->longPollOperation && engine->longPollFailureCount() == 3; }, 10));
    EXPECT_EQ(server.polls(), 3u);
    EXPECT_EQ(sentOf<messages_getLongPollServer_req>().size(), 1u);
    loop.advance(2);
    EXPECT_TRUE(loop.runUntil([&] { return sentOf<messages_getLongPollServer_req>().size() == 2; }, 10));
}

TEST_F(LongPollLoop, WithoutNetworkAFailedPollWaitsForTheTimer) {
    server.answer(503, "down");
    core::Reachability::setStatus(core::NetworkStatus::NotReachable);
    connect();
    ASSERT_TRUE(waitPolls(1));
    ASSERT_TRUE(waitIdle());
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.polls(), 1u);
    EXPECT_EQ(engine->longPollFailureCount(), 0);
    // The timer's request for a server goes out at once.
    engine->getLongPollServer();
    EXPECT_EQ(sentOf<messages_getLongPollServer_req>().size(), 2u);
}

TEST_F(LongPollLoop, AnAnswerAfterCleanUpIsIgnored) {
    server.answer(200, R"({"ts": 51, "updates": [[0, 5]]})");
    connect();
    engine->cleanUp();
    core::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(posted(kMessageDidDeleted).empty());
    EXPECT_LE(server.polls(), 1u);
}

}  // namespace
