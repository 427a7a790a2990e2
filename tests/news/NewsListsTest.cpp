// The news tab's three lists: which requests go out, how each answer page merges, the
// refresh timer and the pull-to-refresh headers. Pages are made by hand and delivered as the
// social data controller delivers them, through the notifications.
#include <gtest/gtest.h>

#include "tests/news/NewsListsFixture.h"

namespace {

using core::Json;

TEST_F(NewsLists, FirstPageThenOlderPagesUntilNothingNewComes) {
    ASSERT_EQ(callCount("news"), 1);
    EXPECT_EQ(source->userLoads, 1);
    const SentCall& first = lastCall("news");
    EXPECT_EQ(first.offset, 0);
    EXPECT_EQ(first.count, 20);
    EXPECT_FALSE(first.from || first.start || first.end);
    EXPECT_TRUE(controller->loading);

    answerNews({postItem(5, 1, 200), postItem(6, 2, 300), photoItem(5, 100)});
    EXPECT_FALSE(controller->loading);
    EXPECT_EQ(newsKeys(), (std::vector<std::string>{"6_2", "5_1", "5_100"}));
    EXPECT_EQ(controller->newsfeedsUpdateTime, kNow);
    EXPECT_EQ(controller->pullToRefreshView.status, 1);
    EXPECT_EQ(controller->pullToRefreshView.updateTime, kNow);

    controller->loadOlderPage(NewsList::News);
    controller->loadOlderPage(NewsList::News);  // one at a time
    ASSERT_EQ(callCount("news"), 2);
    const SentCall& older = lastCall("news");
    EXPECT_FALSE(older.offset);
    EXPECT_EQ(older.count, 20);
    EXPECT_EQ(older.start, 100 - 1 - 2592000);
    EXPECT_EQ(older.end, 99);

    // An older page repeating a held item adds only the new one; the update time stays.
    core::Clock::advance(30);
    answerNews({photoItem(5, 100), postItem(7, 3, 50), photoItem(5, 90)});
    EXPECT_EQ(newsKeys(), (std::vector<std::string>{"6_2", "5_1", "5_100", "5_90", "7_3"}));
    EXPECT_EQ(controller->newsfeedsUpdateTime, kNow);
    EXPECT_FALSE(controller->endReached);

    controller->loadOlderPage(NewsList::News);
    answerNews(Json::array({postItem(7, 3, 50)}));
    EXPECT_TRUE(controller->endReached);
    EXPECT_EQ(controller->newsfeeds.size(), 5u);
}

TEST_F(NewsLists, AFailedPageKeepsTheList) {
    answerNews({postItem(5, 1, 200), postItem(6, 2, 300)});
    controller->loadOlderPage(NewsList::News);
    core::Clock::advance(100);
    answerNews(nullptr);
    EXPECT_EQ(controller->newsfeeds.size(), 2u);
    EXPECT_FALSE(controller->loading);
    EXPECT_FALSE(controller->endReached);
    EXPECT_EQ(controller->newsfeedsUpdateTime, kNow);
    EXPECT_EQ(controller->pullToRefreshView.status, 1);
    // The loading row asks again.
    controller->loadOlderPage(NewsList::News);
    EXPECT_EQ(callCount("news"), 3);
}

TEST_F(NewsLists, ARefreshOfKnownItemsOnlyUpdatesTheirCounters) {
    answerNews({postItem(5, 1, 200, 1, 1), postItem(6, 2, 300)});
    auto held = controller->newsfeeds;
    display->offsetY = 40;
    controller->sendNewsRefresh();
    const SentCall& refresh = lastCall("news");
    EXPECT_EQ(refresh.from, "1");
    EXPECT_EQ(refresh.offset, 0);
    EXPECT_EQ(refresh.count, 50);
    answerNews(Json::array({postItem(5, 1, 200, 7, 9)}));
    EXPECT_EQ(controller->newsfeeds, held);
    EXPECT_EQ(held[1]->post_object->comments->count.toInt(), 7);
    EXPECT_EQ(held[1]->post_object->likes->count.toInt(), 9);
    EXPECT_EQ(display->offsetY, 40);
    EXPECT_FALSE(controller->endReached);
}

TEST_F(NewsLists, ARefreshThatDoesNotJoinOnReplacesTheFeedFromTheTop) {
    answerNews({postItem(5, 1, 200), postItem(6, 2, 300)});
    display->offsetY = 500;
    controller->sendNewsRefresh();
    answerNews({postItem(8, 4, 900), postItem(8, 5, 800)});
    EXPECT_EQ(newsKeys(), (std::vector<std::string>{"8_4", "8_5"}));
    EXPECT_EQ(display->offsets, (std::vector<double>{0}));
    EXPECT_EQ(controller->newsfeedsIds.count("5_1"), 0u);
}

TEST_F(NewsLists, NewerRowsAboveTheTopShiftTheOffsetByTheirHeight) {
    answerNews({postItem(5, 1, 200), postItem(6, 2, 300)});
    display->offsetY = 10;
    controller->sendNewsRefresh();
    const float heights[] = {100, 80, 120, 70};
    answerNews({postItem(6, 2, 300), postItem(9, 10, 400), postItem(9, 11, 500), postItem(9, 12, 600),
                postItem(9, 13, 250)},
               [&](newsfeed_get_res& res) {
                   for (size_t i = 1; i < res.items->size(); ++i) {
                       auto& post = *(*res.items)[i]->post_object;
                       post.heightPortrait = heights[i - 1];
                       post.sizeText = {};
                   }
               });
    EXPECT_EQ(display->offsetY, 10 + 300);
    EXPECT_EQ(newsKeys().front(), "9_12");
    EXPECT_EQ(newsKeys().size(), 6u);
}

TEST_F(NewsLists, RowHeightsOfCollapsedAndExpandedPosts) {
    TamorPost post;
    post.heightPortrait = 250;
    post.heightLandscape = 180;
    post.sizeText.portraitSize = {300, 90};
    post.sizeText.portraitSizeTruncated = {300, 36};
    post.sizeText.landscapeSize = {400, 60};
    EXPECT_EQ(NewsViewController::newsRowHeight(post, 1), 213);
    EXPECT_EQ(NewsViewController::newsRowHeight(post, 3), 180);  // the landscape text is not cut
    post.expanded = true;
    EXPECT_EQ(NewsViewController::newsRowHeight(post, 1), 250);
}

TEST_F(NewsLists, TheTimerRefreshesOnlyAfterTenQuietMinutes) {
    answerNews(Json::array({postItem(5, 1, 200)}));
    core::Clock::advance(9 * 60);
    controller->updateNews();
    EXPECT_EQ(callCount("news"), 1);
    core::Clock::advance(2 * 60);
    controller->updateNews();
    EXPECT_EQ(callCount("news"), 2);
    EXPECT_EQ(lastCall("news").from, "1");
    EXPECT_EQ(controller->pullToRefreshView.status, 3);
    controller->updateNews();  // still loading
    EXPECT_EQ(callCount("news"), 2);
}

TEST_F(NewsLists, ADeletedWallPostLeavesTheFeed) {
    answerNews({postItem(5, 1, 200), postItem(6, 2, 300)});
    // Written by member 9 on member 5's wall: the feed knows it by the wall.
    auto post = std::make_shared<TamorPost>();
    post->id = 1;
    post->from_id = 9;
    post->to_id = 5;
    core::NotificationCenter::defaultCenter().post(kWallPostPerformDeleteFromWall, post);
    EXPECT_EQ(newsKeys(), (std::vector<std::string>{"6_2"}));
}

// Comments feed items need a comment list to be listed; every first page replaces the list.
Json commentedItem(std::int64_t source, std::int64_t postId, std::int64_t date, bool withComment) {
    Json item = postItem(source, postId, date);
    item["comments"] = {{"count", withComment ? 1 : 0}, {"list", Json::array()}};
    if (withComment) item["comments"]["list"].push_back({{"cid", 1}, {"from_id", 2}, {"text", "hi"}, {"date", date}});
    return item;
}

TEST_F(NewsLists, PullingRefreshesEvenWhileAnOlderPageLoads) {
    answerNews(Json::array({postItem(5, 1, 200)}));
    controller->selectedSegment = 2;
    controller->checkData();
    ASSERT_EQ(callCount("comments"), 1);
    EXPECT_EQ(controller->pullToRefreshViewComments.status, 3);
    answer("comments", {{"items", Json::array({commentedItem(5, 1, 200, true)})}, {"profiles", Json::array()}, {"groups", Json::array()}});
    controller->loadOlderPage(NewsList::Comments);
    ASSERT_EQ(callCount("comments"), 2);
    EXPECT_FALSE(lastCall("comments").offset);
    EXPECT_FALSE(lastCall("comments").count);

    controller->scrollViewDidScroll(NewsList::Comments, -61);
    EXPECT_EQ(controller->pullToRefreshViewComments.status, 2);
    controller->scrollViewDidScroll(NewsList::Comments, -30);
    EXPECT_EQ(controller->pullToRefreshViewComments.status, 1);
    controller->scrollViewDidEndDragging(NewsList::Comments, -30);
    EXPECT_EQ(callCount("comments"), 2);
    controller->scrollViewDidEndDragging(NewsList::Comments, -70);
    EXPECT_EQ(callCount("comments"), 3);
    EXPECT_EQ(lastCall("comments").offset, 0);
    EXPECT_EQ(controller->pullToRefreshViewComments.status, 3);
    EXPECT_EQ(display->insets.back(), 60);
}

TEST_F(NewsLists, CommentsFeedListsOnlyCommentedItemsAndAFailureEndsPaging) {
    controller->sendCommentsFirstPage();
    answer("comments", {{"items", {commentedItem(5, 1, 300, true), commentedItem(5, 2, 200, false),
                                   commentedItem(5, 1, 300, true)}}});
    ASSERT_EQ(controller->newsfeedsComments.size(), 1u);
    controller->sendCommentsFirstPage();
    answer("comments", {{"items", Json::array({commentedItem(6, 3, 100, true)})}});
    ASSERT_EQ(controller->newsfeedsComments.size(), 1u);
    EXPECT_EQ(NewsViewController::commentsKey(*controller->newsfeedsComments[0]), "6_3");
    controller->newsfeedsCommentsendReached = false;
    controller->loadOlderPage(NewsList::Comments);
    answer("comments", nullptr);
    EXPECT_EQ(controller->newsfeedsComments.size(), 1u);
    EXPECT_TRUE(controller->newsfeedsCommentsendReached);
}

Json feedbackItem(const std::string& type, std::int64_t date) {
    return {{"type", type}, {"date", date}, {"feedback", {{"count", 1}, {"items", {{{"from_id", 3}}}}}}};
}

TEST_F(NewsLists, AnswersStoreEveryItemAndShowOnlyTheirTypes) {
    controller->selectedSegment = 1;
    controller->checkData();
    EXPECT_EQ(source->viewed, 1);
    const SentCall& first = lastCall("feedback");
    EXPECT_EQ(first.offset, 0);
    EXPECT_EQ(first.count, 50);
    EXPECT_EQ(first.start, static_cast<std::int64_t>(kNow - 1 - 5184000));
    EXPECT_EQ(first.end, static_cast<std::int64_t>(kNow - 1));

    answer("feedback", {{"items", {3, feedbackItem("mention", 500), feedbackItem("like_post", 400),
                                   feedbackItem("like_post", 400)}}});
    EXPECT_EQ(controller->feedbacks.size(), 2u);
    ASSERT_EQ(controller->feedbacksFiltered.size(), 1u);
    EXPECT_EQ(controller->feedbacksFiltered[0]->type.toString(), "like_post");
    EXPECT_FALSE(controller->feedbackEndReached);

    // An older page measured from the last item held, shown or not, that shows nothing ends paging.
    controller->loadOlderPage(NewsList::Feedback);
    EXPECT_EQ(lastCall("feedback").end, 399);
    answer("feedback", {{"items", {2, feedbackItem("mention", 500), feedbackItem("copy_post", 300)}}});
    EXPECT_EQ(controller->feedbacks.size(), 3u);
    EXPECT_EQ(controller->feedbacksFiltered.size(), 1u);
    EXPECT_TRUE(controller->feedbackEndReached);

    const std::pair<const char*, bool> types[] = {{"", true},          {"comment_photo", true}, {"wall", true},
                                                  {"follow", true},     {"friend_accepted", true},
                                                  {"reply_topic", true}, {"mention_comments", false},
                                                  {"copy_post", false}, {"likes", false}};
    for (const auto& [type, shown] : types) EXPECT_EQ(NewsViewController::isShownFeedbackType(type), shown) << type;
}

TEST_F(NewsLists, TheRefreshTimerRunsEveryMinuteUntilClosed) {
    core::RunLoop::main().setManualClock(true);
    auto timed = NewsViewController::create(source);
    const int before = callCount("news");
    // The creation's own first page is still loading: the timer waits for it.
    core::RunLoop::main().advance(61);
    EXPECT_EQ(callCount("news"), before);
    timed->loading = false;
    timed->newsfeedsUpdateTime = 0;
    core::RunLoop::main().advance(60);
    EXPECT_EQ(callCount("news"), before + 1);
    timed->loading = false;
    timed->close();
    core::RunLoop::main().advance(120);
    EXPECT_EQ(callCount("news"), before + 1);
    core::RunLoop::main().setManualClock(false);
}

}  // namespace
