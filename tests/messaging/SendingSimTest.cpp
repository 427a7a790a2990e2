// Sending against the simulator through the shared API client, the long poll and the local
// cache: an answered send with its own copy held until the answer; refused and dropped sends
// that become failed messages kept in the cache with ids from "lastId", across a restart.
#include <gtest/gtest.h>

#include <future>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Connection.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr std::int64_t kRecipient = 2;

class SendingSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim_ = new sim::Simulator();
        enginetest::startTrusted(*sim_);
    }
    static void TearDownTestSuite() {
        enginetest::stopTrusted(sim_);
    }

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open(settingsPath()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        sim_->control("clear");

        auto& center = core::NotificationCenter::defaultCenter();
        center.addObserver(this, kMessageDidSended, [this](const core::Notification& n) {
            sentMessages.push_back(n.objectAs<TamorMessage>());
        });
        center.addObserver(this, kDidRecievedNewMessages, [this](const core::Notification& n) {
            std::vector<std::int64_t> mids;
            auto carrier = n.objectAs<messages_getById_req>();
            auto got = carrier ? carrier->responseAs<messages_getById_res>() : nullptr;
            if (got && got->messages)
                for (const auto& m : *got->messages) mids.push_back(m->mid.toInt64());
            batches.push_back(mids);
        });
        engine = MessagesController::create();
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        if (engine) engine->cleanUp();
        engine.reset();
        enginetest::forgetSession(*sim_);
    }

    std::string settingsPath() const { return (settings.path() / "settings.json").string(); }

    std::shared_ptr<TamorMessage> send(const std::string& body) {
        auto m = std::make_shared<TamorMessage>();
        m->uid = kRecipient;
        m->body = body;
        m->out = 1;
        m->date = static_cast<std::int64_t>(core::Clock::now());
        m->isSending = true;
        engine->sendMessageWithAttachWithForwarded(m, "", std::nullopt);
        return m;
    }
    // Runs the main loop until n sends have been answered one way or the other.
    void waitForSends(size_t n, double seconds = 20) {
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return sentMessages.size() >= n; }, seconds));
    }

    // The newest message of the demo member's dialog with member uid, as the service has it.
    static Json newestWith(std::int64_t uid) {
        Json answer = sim_->control(
            "call", {{"as", 1}, {"method", "messages.getHistory"}, {"params", {{"uid", uid}, {"count", 1}}}});
        const Json* response = core::jsonFind(answer, "response");
        return response && response->is_array() && response->size() > 1 ? (*response)[1] : Json();
    }

    // The failed messages the cache keeps for the dialog, read by a store opened anew on the
    // same file, as after a restart.
    std::vector<std::shared_ptr<TamorMessage>> cachedAfterRestart(std::int64_t dialog) {
        APIStorage::sharedStorage()->queue().drain();
        auto queue = std::make_shared<core::DispatchQueue>("test.storage");
        auto reopened = std::make_shared<APIStorage>(core::Paths::documents(), queue);
        std::shared_ptr<APIStorageHistoryPage> page;
        core::NotificationCenter::defaultCenter().addObserver(
            &page, kMessagesForChatDidFinishLoadingCache,
            [&](const core::Notification& n) { page = n.objectAs<APIStorageHistoryPage>(); });
        reopened->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(dialog, 0, 50, std::nullopt,
                                                                       core::Clock::now() + 3600);
        core::RunLoop::main().runUntil([&] { return page != nullptr; }, 10);
        core::NotificationCenter::defaultCenter().removeObserver(&page);
        return page ? page->result : std::vector<std::shared_ptr<TamorMessage>>{};
    }

    static sim::Simulator* sim_;
    testsupport::TempDir settings;
    std::shared_ptr<MessagesController> engine;
    std::vector<std::shared_ptr<TamorMessage>> sentMessages;
    std::vector<std::vector<std::int64_t>> batches;
};

sim::Simulator* SendingSim::sim_ = nullptr;

TEST_F(SendingSim, SentMessageTakesItsIdAndItsOwnCopyWaitsForTheAnswer) {
    engine->getLongPollServer();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return engine->longPollOperation && engine->l_server; }, 10));
    // The service takes the message at once but answers late, so its copy reaches the client
    // through the long poll while the send is still pending.
    sim_->control("fail", {{"kind", "late"}, {"seconds", 3}, {"method", "messages.send"}});
    auto m = send("sent from the engine test");
    // Meanwhile the member writes from another device too.
    Json other = sim_->control("call", {{"as", 1}, {"method", "messages.send"},
                                       {"params", {{"uid", 3}, {"message", "from my other phone"}}}});
    const std::int64_t otherMid = core::jsonInt64(other, "response");
    ASSERT_GT(otherMid, 0) << other.dump();

    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return engine->myRecievedMessages.size() == 2 || !sentMessages.empty(); }, 10));
    ASSERT_TRUE(sentMessages.empty()) << "the send was answered before its copy came";
    ASSERT_TRUE(engine->myRecievedMessages.contains(otherMid));
    for (const auto& batch : batches) EXPECT_TRUE(batch.empty());
    const size_t heldBatches = batches.size();

    waitForSends(1);
    EXPECT_EQ(sentMessages[0], m);
    EXPECT_GT(m->mid.toInt64(), 0);
    EXPECT_NE(m->mid.toInt64(), otherMid);
    EXPECT_EQ(m->sendState, TamorMessage::kSendStateUnread);
    EXPECT_FALSE(m->isSending);
    // Its own copy is dropped; the other device's message is released.
    ASSERT_EQ(batches.size(), heldBatches + 1);
    EXPECT_EQ(batches.back(), std::vector<std::int64_t>{otherMid});
    EXPECT_TRUE(engine->myRecievedMessages.empty());
    EXPECT_EQ(engine->dialogsByUids.at(kRecipient), m);
    EXPECT_EQ(engine->dialogsByUids.at(3)->mid.toInt64(), otherMid);
}

TEST_F(SendingSim, RefusedSendsAreKeptWithLocalIdsAcrossARestart) {
    sim_->control("fail", {{"kind", "http"}, {"status", 500}, {"json", true}, {"count", 2}, {"method", "messages.send"}});
    auto first = send("first try");
    waitForSends(1);
    auto second = send("second try");
    waitForSends(2);
    EXPECT_EQ(first->mid.toInt64(), -1);
    EXPECT_EQ(second->mid.toInt64(), -2);
    EXPECT_EQ(second->sendState, TamorMessage::kSendStateFailed);

    // The store and the settings outlive the engine.
    auto cached = cachedAfterRestart(kRecipient);
    std::map<std::int64_t, std::shared_ptr<TamorMessage>> byMid;
    for (const auto& c : cached) byMid[c->mid.toInt64()] = c;
    ASSERT_TRUE(byMid.contains(-1) && byMid.contains(-2)) << cached.size() << " cached";
    EXPECT_EQ(byMid[-1]->body.toString(), "first try");
    EXPECT_EQ(byMid[-2]->sendState, TamorMessage::kSendStateFailed);
    EXPECT_EQ(core::UserDefaults::open(settingsPath())->integerForKey("lastId"), -3);

    engine = MessagesController::create();
    sim_->control("fail", {{"kind", "http"}, {"status", 500}, {"json", true}, {"method", "messages.send"}});
    auto third = send("after the restart");
    waitForSends(3);
    EXPECT_EQ(third->mid.toInt64(), -3);
}

TEST_F(SendingSim, ASendWhoseAnswersNeverComeEndsAsAFailedMessage) {
    // Every try, the first and the client's resends, loses its answer.
    sim_->control("fail", {{"kind", "drop"}, {"count", 50}, {"method", "messages.send"}});
    auto m = send("into the void");
    waitForSends(1, 60);
    EXPECT_EQ(m->mid.toInt64(), -1);
    EXPECT_EQ(m->sendState, TamorMessage::kSendStateFailed);
    EXPECT_TRUE(engine->pendingMessages.empty());
    auto cached = cachedAfterRestart(kRecipient);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0]->body.toString(), "into the void");
}

TEST_F(SendingSim, AFailedMessageIsSaidToBeKeptOnlyOnceItsWriteHasCommitted) {
    std::vector<bool> kept;
    core::NotificationCenter::defaultCenter().addObserver(this, kFailedMessageKeptForResend, [&](const core::Notification& n) {
        kept.push_back(core::jsonToBool(n.value));
    });
    // The cache's queue is held busy, as by a slow disk: the write waits behind it.
    std::promise<void> gate;
    auto held = gate.get_future().share();
    APIStorage::sharedStorage()->queue().async([held] { held.wait(); });
    sim_->control("fail", {{"kind", "http"}, {"status", 500}, {"json", true}, {"method", "messages.send"}});
    send("kept only when written");
    waitForSends(1);
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(kept.empty()) << "said to be kept before the write ran";
    gate.set_value();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !kept.empty(); }, 10));
    EXPECT_EQ(kept, std::vector<bool>{true});
    auto cached = cachedAfterRestart(kRecipient);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0]->body.toString(), "kept only when written");
}

}  // namespace

namespace {

// A fetched message without an id above 0 is the service's mistake or a forgery: it never
// takes the place of the failed message the cache keeps under that id, and the rest of the
// answer is used as usual.
TEST_F(SendingSim, AFetchedMessageWithoutAnIdAboveZeroLeavesTheKeptOneAlone) {
    sim_->control("fail", {{"kind", "http"}, {"status", 500}, {"json", true}, {"method", "messages.send"}});
    auto failed = send("kept for a resend");
    waitForSends(1);
    ASSERT_EQ(failed->mid.toInt64(), -1);

    const auto now = static_cast<std::int64_t>(core::Clock::now());
    const Json forged = {{"mid", -1}, {"uid", kRecipient}, {"date", now}, {"out", 1}, {"body", "forged by the service"}};
    const Json real = {{"mid", 4242}, {"uid", kRecipient}, {"date", now - 10}, {"out", 0}, {"body", "from the service"}};
    sim_->control("hostile", {{"method", "execute"}, {"body", Json{{"response", {{"messages", {2, forged, real}}}}}.dump()}});
    engine->loadMessages({4242});
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !batches.empty(); }, 10));
    EXPECT_EQ(batches.back(), std::vector<std::int64_t>{4242});

    std::map<std::int64_t, std::string> bodies;
    for (const auto& m : cachedAfterRestart(kRecipient)) bodies[m->mid.toInt64()] = m->body.toString();
    EXPECT_EQ(bodies[-1], "kept for a resend");
    EXPECT_EQ(bodies[4242], "from the service");
}

}  // namespace
