// History pages and the service notice against the simulator, through the shared API client
// and the local cache: pages that reach the screen and the cache, a screen that closed before
// its page came, and a notice shown once per start until it has been shown twice.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr std::int64_t kPeer = 3;    // 26 messages with the demo member
constexpr std::int64_t kChat = 1;    // 24 messages, four members

class HistorySim : public enginetest::SimulatorSuite {
protected:

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        sim_->control("clear");
        core::NotificationCenter::defaultCenter().addObserver(
            this, kDialogHistoryDidFinishLoadingWithStatus,
            [this](const core::Notification& n) { pages.push_back(n.objectAs<messages_getHistory_req>()); });
        engine = MessagesController::create();
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        engine.reset();
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        ui::Application::sharedApplication().resetForTesting();
        sim_->withState([](sim::SimState& s) { s.world.mutableCollection("notices") = Json::array(); });
        enginetest::forgetSession(*sim_);
    }

    // Loads a page for the screen guid and waits for the page to come back.
    std::shared_ptr<messages_getHistory_req> loadPage(const std::shared_ptr<TamorMessage>& dialog, int offset,
                                                      int count, const std::string& guid) {
        const size_t before = pages.size();
        auto request = engine->loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(dialog, offset, count, {}, false);
        TamorAPIController::Instance()->bindRequestToGuid(request, guid);
        if (!core::RunLoop::main().runUntil([&] { return pages.size() > before; }, 10)) return nullptr;
        return pages.back();
    }
    static std::vector<std::int64_t> mids(const std::shared_ptr<messages_getHistory_req>& carrier) {
        std::vector<std::int64_t> out;
        auto page = carrier ? carrier->responseAs<messages_getHistory_res>() : nullptr;
        if (page && page->messages)
            for (const auto& m : *page->messages) out.push_back(m->mid.toInt64());
        return out;
    }

    testsupport::TempDir settings;
    std::shared_ptr<MessagesController> engine;
    std::vector<std::shared_ptr<messages_getHistory_req>> pages;
};


TEST_F(HistorySim, TheNewestAndAnOlderPageReachTheScreenAndTheCache) {
    auto dialog = std::make_shared<TamorMessage>();
    dialog->uid = kPeer;
    auto newest = loadPage(dialog, 0, 10, "chat-screen");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->senderGUID, "chat-screen");
    EXPECT_EQ(newest->responseAs<messages_getHistory_res>()->count.toInt(), 26);
    auto older = loadPage(dialog, 10, 10, "chat-screen");
    ASSERT_TRUE(older);
    auto first = mids(newest), second = mids(older);
    ASSERT_EQ(first.size(), 10u);
    ASSERT_EQ(second.size(), 10u);
    EXPECT_GT(first.back(), second.front());  // the older page continues where the newest ended

    std::shared_ptr<APIStorageHistoryPage> cached;
    core::NotificationCenter::defaultCenter().addObserver(this, kMessagesForChatDidFinishLoadingCache,
                                                          [&](const core::Notification& n) {
                                                              cached = n.objectAs<APIStorageHistoryPage>();
                                                          });
    APIStorage::sharedStorage()->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(kPeer, 0, 50, std::nullopt, 0);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return cached != nullptr; }, 10));
    std::vector<std::int64_t> stored;
    for (const auto& m : cached->result) stored.push_back(m->mid.toInt64());
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(stored, first);

    // A chat's first page brings its members into the memory cache.
    auto chat = std::make_shared<TamorMessage>();
    chat->chat_id = kChat;
    ASSERT_TRUE(loadPage(chat, 0, 5, "chat-screen"));
    for (std::int64_t member : {27, 20, 22}) EXPECT_TRUE(APIStorage::sharedStorage()->getUser(member)) << member;
}

TEST_F(HistorySim, APageOfAClosedScreenPostsNothing) {
    auto dialog = std::make_shared<TamorMessage>();
    dialog->uid = kPeer;
    auto gone = engine->loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(dialog, 0, 20, {}, false);
    TamorAPIController::Instance()->bindRequestToGuid(gone, "closed-screen");
    TamorAPIController::Instance()->cancelRequestsForGuid("closed-screen");
    auto kept = loadPage(dialog, 0, 5, "open-screen");
    ASSERT_TRUE(kept);
    core::RunLoop::main().runUntil([] { return false; }, 0.3);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->senderGUID, "open-screen");
}

TEST_F(HistorySim, TheNoticeShowsOncePerStartUntilItWasShownTwice) {
    sim_->withState([](sim::SimState& s) {
        s.world.mutableCollection("notices") =
            Json::array({{{"link", "http://127.0.0.1/news"}, {"message", "Voice calls are here"}}});
    });
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        // Each start is more than twelve hours after the last report.
        core::UserDefaults::standard()->removeObjectForKey("lastStatTime");
        engine = MessagesController::create();
        // The statistics page is the web site's, which the simulator serves too.
        engine->linkHosts.webHost = sim_->baseUrl();
        engine->updatePrintingUsers();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return engine->notificationResult != nullptr; }, 10));
        auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), start <= 2 ? 1u : 0u);
        if (alerts.empty()) continue;
        EXPECT_EQ(alerts[0]->message(), "Voice calls are here");
        alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    }
    // The statistics page was fetched at every start; nothing of it is read.
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [] {
            int visits = 0;
            const Json received = sim_->control("received");
            for (const auto& call : received["calls"])
                if (core::jsonString(call, "kind") == "page" && core::jsonString(call, "name") == "/counters.php") ++visits;
            return visits == 3;
        },
        10));
}

}  // namespace
