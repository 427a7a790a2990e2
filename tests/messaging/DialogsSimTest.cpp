// The dialogs list against the simulator: a world with more dialogs than one page, loaded page
// by page through the shared API client.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Connection.h"
#include "platform/ui/Application.h"
#include "sim/Simulator.h"
#include "tests/messaging/EngineSimSupport.h"
#include "storage/APIStorage.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr int kExtraMembers = 40;

// The demo world plus members who each wrote one message to the demo member, so that the
// dialogs fill more than one page.
std::string writeLargerWorld(const testsupport::TempDir& dir) {
    std::ifstream in(sim::Simulator::defaultWorldPath());
    Json world = Json::parse(in);
    const Json model = world["members"][1];
    std::int64_t mid = 900000;
    for (int i = 0; i < kExtraMembers; ++i) {
        Json member = model;
        member["uid"] = 5000 + i;
        member["first_name"] = "Extra" + std::to_string(i);
        member["login"] = "extra" + std::to_string(i) + "@tamor.example";
        world["members"].push_back(member);
        world["messages"].push_back({{"mid", mid++},
                                     {"from_id", 5000 + i},
                                     {"to", world["demo_uid"]},
                                     {"date", world["time_base"].get<std::int64_t>() - 86400 * 30 - i * 60},
                                     {"body", "hello " + std::to_string(i)},
                                     {"read_state", 0}});
    }
    std::string path = (dir.path() / "world.json").string();
    std::ofstream(path) << world.dump();
    return path;
}

class DialogsSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        sim::SimulatorOptions options;
        options.worldPath = writeLargerWorld(*dir_);
        sim_ = new sim::Simulator(options);
        enginetest::startTrusted(*sim_);
    }
    static void TearDownTestSuite() {
        enginetest::stopTrusted(sim_);
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;

        core::NotificationCenter::defaultCenter().addObserver(this, kDialogsDidFinishLoadingWithStatus,
                                                              [this](const core::Notification& n) {
                                                                  statuses.push_back(core::jsonToInt(n.value));
                                                              });
        engine = MessagesController::create();
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        engine.reset();
        enginetest::forgetSession(*sim_);
    }

    // The status of the page being loaded. A read change from the long poll may post status 2 on
    // its own while the page is on its way, so the wait lasts until the page has landed.
    int waitForPage() {
        size_t before = statuses.size();
        EXPECT_TRUE(core::RunLoop::main().runUntil(
            [&] { return statuses.size() > before && !engine->currentLoadingDialogsInProgress; }, 15));
        return statuses.empty() ? -1 : statuses.back();
    }

    void expectSortedAndKeyed() {
        std::set<std::int64_t> keys;
        for (size_t i = 0; i < engine->dialogsArray.size(); ++i) {
            const auto& m = engine->dialogsArray[i];
            std::int64_t key = MessagesController::dialogKey(*m);
            EXPECT_TRUE(keys.insert(key).second) << "dialog " << key << " listed twice";
            EXPECT_EQ(engine->dialogsByUids.at(key), m);
            if (i > 0) {
                EXPECT_GE(engine->dialogsArray[i - 1]->date.toInt64(), m->date.toInt64());
            }
        }
    }

    static testsupport::TempDir* dir_;
    static sim::Simulator* sim_;
    testsupport::TempDir settings;
    std::shared_ptr<MessagesController> engine;
    std::vector<int> statuses;
};

testsupport::TempDir* DialogsSim::dir_ = nullptr;
sim::Simulator* DialogsSim::sim_ = nullptr;

TEST_F(DialogsSim, PagesAppendAndAReloadReplaces) {
    engine->reloadAllDialogs();
    ASSERT_EQ(waitForPage(), 1);
    ASSERT_EQ(engine->dialogsArray.size(), 50u);
    ASSERT_TRUE(engine->dialogsCount);
    const std::int64_t total = *engine->dialogsCount;
    EXPECT_GT(total, 50);
    EXPECT_EQ(engine->currentLoadingDialogsCount, 50);
    expectSortedAndKeyed();

    // The counters came with the page, and the badge follows them.
    ASSERT_TRUE(engine->counters);
    EXPECT_GE(engine->counters->messages.toInt(), kExtraMembers);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(),
              engine->counters->messages.toInt() + engine->counters->friends.toInt());
    EXPECT_LT(std::abs(engine->timeServerDiff), 5);
    // The peers' profiles went to the cache, those of chat members too.
    auto storage = APIStorage::sharedStorage();
    for (const auto& m : engine->dialogsArray) {
        if (!m->chat_id.empty()) continue;
        auto user = storage->getUser(m->uid);
        EXPECT_TRUE(user && !user->first_name.emptyText()) << m->uid.toInt64();
    }

    engine->loadMoreDialogs();
    ASSERT_EQ(waitForPage(), 2);
    EXPECT_EQ(static_cast<std::int64_t>(engine->dialogsArray.size()), total);
    EXPECT_EQ(engine->currentLoadingDialogsCount, total);
    expectSortedAndKeyed();
    const auto oldest = engine->dialogsArray.back();

    // A new message from a member moves that dialog first; a reload starts over from the
    // first page, so the oldest dialogs are gone from the list.
    Json sentMid = sim_->control("message", {{"from", 5}, {"to", 1}, {"body", "fresh news"}});
    ASSERT_TRUE(sentMid.contains("mid")) << sentMid.dump();
    engine->reloadAllDialogs();
    ASSERT_EQ(waitForPage(), 1);
    ASSERT_EQ(engine->dialogsArray.size(), 50u);
    EXPECT_EQ(engine->dialogsArray[0]->mid.toInt64(), sentMid["mid"].get<std::int64_t>());
    EXPECT_EQ(engine->dialogsArray[0]->uid.toInt64(), 5);
    EXPECT_FALSE(engine->dialogsByUids.count(MessagesController::dialogKey(*oldest)));
    expectSortedAndKeyed();
}

TEST_F(DialogsSim, AFailedPageKeepsTheList) {
    engine->reloadAllDialogs();
    ASSERT_EQ(waitForPage(), 1);
    sim_->control("fail", {{"kind", "http"}, {"status", 503}, {"count", 20}, {"method", "execute"}});
    engine->loadMoreDialogs();
    EXPECT_EQ(waitForPage(), 0);
    EXPECT_EQ(engine->dialogsArray.size(), 50u);
    EXPECT_FALSE(engine->currentLoadingDialogsInProgress);
    sim_->control("clear");
}

}  // namespace
