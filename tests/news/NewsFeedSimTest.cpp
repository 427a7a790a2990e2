// The news lists against the simulator: the feed's first page and the page before it arrive
// through the real requests, with their members cached, and a failed page keeps the list.
#include <gtest/gtest.h>

#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "news/ContactsNewsFeed.h"
#include "news/NewsViewController.h"
#include "people/ContactsNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "walls/TopicCommentsViewController.h"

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

// A board topic of the Comments segment and an answer in a topic both open the topic's thread,
// made from its newest page when none is open, with the news screen as the thread's delegate.
TEST_F(NewsFeedSim, TopicRowsOfCommentsAndAnswersOpenTheThread) {
    controller = NewsViewController::create(std::make_shared<ContactsNewsFeed>());
    auto nav = ui::NavigationController::initWithRootViewController(controller);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    controller->view()->layoutIfNeeded();
    ASSERT_TRUE(waitUntilLoaded());

    auto openedThread = [&](std::int64_t tid, std::int64_t gid) -> std::shared_ptr<TopicCommentsViewController> {
        auto thread = std::dynamic_pointer_cast<TopicCommentsViewController>(nav->topViewController());
        if (!thread) return nullptr;
        EXPECT_EQ(thread->currentTopic()->tid.toInt64(), tid);
        EXPECT_EQ(thread->currentGid().toInt64(), gid);
        EXPECT_TRUE(thread->downPosting);
        EXPECT_EQ(std::dynamic_pointer_cast<NewsViewController>(thread->delegate.lock()), controller);
        thread->view()->layoutIfNeeded();
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return !thread->comments.empty() && !thread->loading; }, 15));
        return thread;
    };

    core::Clock::setNow(1'700'000'000.0);
    controller->selectedSegment = 2;
    controller->checkData();
    core::Clock::setNow(std::nullopt);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !controller->newsfeedsCommentsLoading; }, 15));
    std::optional<int> topicRow;
    for (std::size_t i = 0; i < controller->newsfeedsComments.size() && !topicRow; ++i) {
        const auto& item = controller->newsfeedsComments[i];
        if (item->type.toString() == "topic") topicRow = static_cast<int>(i);
    }
    ASSERT_TRUE(topicRow) << "the comments feed lists no topic";
    const auto& topicItem = controller->newsfeedsComments[static_cast<std::size_t>(*topicRow)];
    controller->tableViewDidSelectRowAtIndexPath(*controller->tableFor(NewsList::Comments),
                                                 ui::IndexPath::indexPathForRowInSection(*topicRow, 0));
    auto thread = openedThread(topicItem->post_object->id.toInt64(), -topicItem->source_id.toInt64());
    ASSERT_TRUE(thread);
    // The thread ends with the comment the row showed as the topic's newest.
    ASSERT_TRUE(topicItem->post_object->comments && topicItem->post_object->comments->list &&
                !topicItem->post_object->comments->list->empty());
    EXPECT_EQ(thread->comments.back()->cid.toInt64(), topicItem->post_object->comments->list->back()->cid.toInt64());
    nav->popViewControllerAnimated(false);

    core::Clock::setNow(1'700'000'000.0);
    controller->selectedSegment = 1;
    controller->checkData();
    core::Clock::setNow(std::nullopt);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !controller->feedbackLoading; }, 15));
    std::optional<int> replyRow;
    for (std::size_t i = 0; i < controller->feedbacksFiltered.size() && !replyRow; ++i)
        if (controller->feedbacksFiltered[i]->type.toString() == "reply_topic") replyRow = static_cast<int>(i);
    ASSERT_TRUE(replyRow) << "the answers list no reply in a topic";
    controller->tableViewDidSelectRowAtIndexPath(*controller->tableFor(NewsList::Feedback),
                                                 ui::IndexPath::indexPathForRowInSection(*replyRow, 0));
    // The newest answer to the demo member is in the film club's topic.
    ASSERT_TRUE(openedThread(1, 30001));
}

}  // namespace
