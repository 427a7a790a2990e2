// The news lists against the simulator: the feed's first page and the page before it arrive
// through the real requests, with their members cached, and a failed page keeps the list.
#include <gtest/gtest.h>

#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorUser.h"
#include "news/ContactsNewsFeed.h"
#include "news/NewsViewController.h"
#include "people/ContactsNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class NewsFeedSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
    }
    void TearDown() override {
        if (controller) controller->close();
        controller.reset();
        enginetest::forgetSession(*sim_);
    }
    bool waitUntilLoaded() {
        return core::RunLoop::main().runUntil([&] { return !controller->loading; }, 15);
    }

    testsupport::TempDir dir;
    std::shared_ptr<NewsViewController> controller;
};

// The lists ask the people layer, whose own-profile load tells every observer of the member.
TEST_F(NewsFeedSim, FirstPageThenTheOlderPage) {
    std::shared_ptr<TamorUser> announced;
    static const int token = 0;
    core::NotificationCenter::defaultCenter().addObserver(&token, kUserDidLoaded, [&](const core::Notification& n) {
        if (!announced) announced = n.objectAs<TamorUser>();
    });
    controller = NewsViewController::create(std::make_shared<ContactsNewsFeed>());
    ASSERT_TRUE(waitUntilLoaded());
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return announced != nullptr; }, 10));
    core::NotificationCenter::defaultCenter().removeObserver(&token);
    EXPECT_EQ(announced->uid.toInt64(), 1);
    const size_t first = controller->newsfeeds.size();
    ASSERT_GT(first, 0u);
    EXPECT_LE(first, 20u);
    for (size_t i = 1; i < first; ++i)
        EXPECT_GE(controller->newsfeeds[i - 1]->date.toInt64(), controller->newsfeeds[i]->date.toInt64());
    const auto& top = controller->newsfeeds.front();
    if (top->source_id.toInt64() > 0) {
        EXPECT_TRUE(APIStorage::sharedStorage()->getUser(top->source_id));
    }

    controller->loadOlderPage(NewsList::News);
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_GE(controller->newsfeeds.size(), first);
    EXPECT_EQ(controller->newsfeeds.size(), controller->newsfeedsIds.size());
}

TEST_F(NewsFeedSim, AFailedRefreshKeepsTheFeed) {
    controller = NewsViewController::create(std::make_shared<ContactsNewsFeed>());
    ASSERT_TRUE(waitUntilLoaded());
    const auto held = controller->newsfeeds;
    ASSERT_FALSE(held.empty());
    sim_->control("fail", {{"kind", "http"}, {"method", "newsfeed.get"}, {"count", 11}});
    controller->loading = true;
    controller->sendNewsRefresh();
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(controller->newsfeeds, held);
}

TEST_F(NewsFeedSim, AnswersListShowsWallPostsLikesAndComments) {
    controller = NewsViewController::create(std::make_shared<ContactsNewsFeed>());
    ASSERT_TRUE(waitUntilLoaded());
    // The world's wall posts are dated around its base time; the feedback window is measured
    // back from now.
    core::Clock::setNow(1'700'000'000.0);
    controller->selectedSegment = 1;
    controller->checkData();
    core::Clock::setNow(std::nullopt);
    EXPECT_TRUE(controller->feedbackLoading);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !controller->feedbackLoading; }, 15));
    ASSERT_FALSE(controller->feedbacks.empty());
    EXPECT_EQ(controller->feedbacksFiltered.size(), controller->feedbacks.size());
    bool wall = false;
    for (const auto& item : controller->feedbacks) {
        EXPECT_TRUE(NewsViewController::isShownFeedbackType(item->type.toString())) << item->type.toString();
        wall = wall || item->type.toString() == "wall";
    }
    EXPECT_TRUE(wall);
    EXPECT_FALSE(controller->feedbackEndReached);
}

}  // namespace
