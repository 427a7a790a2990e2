// The comments screen's state against recorded requests answered by hand: how pages merge,
// where the rows stay when older comments arrive, the pull-up refresh, the like count, comment
// ids after sending, and the poll block.
#include <gtest/gtest.h>

#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorLikes.h"
#include "news/CommentsViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Label.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"
#include "tests/news/CommentsTestSupport.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/Fingers.h"
#include "tests/support/OnTheTablet.h"

namespace {

using commentstest::answer;
using commentstest::commentsAnswer;
using core::Json;

class ScreenCountingDelegate : public CommentsViewControllerDelegate {
public:
    int commentCountChanges = 0, likeCountChanges = 0;
    void postCommentCountDidChanged(const std::shared_ptr<TamorPost>&) override { ++commentCountChanges; }
    void postLikeCountDidChanged(const std::shared_ptr<TamorPost>&) override { ++likeCountChanges; }
};

class CommentsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        CommentsServices::setShared(services);
        core::RunLoop::main().setManualClock(true);
        // No member signed in: whose post is whose does not depend on a test before.
        TamorAPIController::Instance()->setSession("", "", 0);
    }
    void TearDown() override {
        screen.reset();
        CommentsServices::setShared(nullptr);
        core::RunLoop::main().setManualClock(false);
    }

    std::shared_ptr<TamorPost> makePost(const Json& extra = Json::object()) {
        Json dict = {{"id", 6}, {"to_id", 1}, {"from_id", 15}, {"date", 1699700199}, {"text", "Sunset"},
                     {"comments", {{"count", 3}, {"can_post", 1}}}, {"likes", {{"count", 2}, {"user_likes", 0}}}};
        dict.update(extra);
        return TamorPost::initWithDictionary(dict);
    }
    // Opens a post screen with its view loaded into a table of the given height.
    void openPost(double tableHeight = 400) {
        screen = CommentsViewController::initWithPost(makePost());
        screen->view()->setFrame({0, 0, 320, tableHeight});
        screen->table->setFrame({0, 0, 320, tableHeight});
    }
    std::shared_ptr<TamorRequest> lastPage() { return services->pages.back(); }
    void answerPage(int total, const std::vector<int>& ids) {
        answer(lastPage(), commentsAnswer(total, ids), commentnotes::kWallCommentsDidLoaded);
    }
    std::vector<std::int64_t> loadedIds() {
        std::vector<std::int64_t> ids;
        for (const auto& c : screen->comments) ids.push_back(c->cid.toInt64());
        return ids;
    }

    std::shared_ptr<commentstest::RecordingServices> services = std::make_shared<commentstest::RecordingServices>();
    std::shared_ptr<CommentsViewController> screen;
};

TEST_F(CommentsScreenTest, FirstPageIsAskedForBoundAndMerged) {
    auto delegate = std::make_shared<ScreenCountingDelegate>();
    screen = CommentsViewController::initWithPost(makePost());
    screen->delegate = delegate;
    ASSERT_EQ(services->pages.size(), 1u);
    auto page = std::dynamic_pointer_cast<wall_getComments_req>(lastPage());
    EXPECT_EQ(page->post_id.asInt64(), 6);
    EXPECT_EQ(page->owner_id.asInt64(), 1);
    EXPECT_EQ(page->offset.asInt64(), 0);
    EXPECT_EQ(page->count.asInt64(), 20);
    EXPECT_EQ(page->senderGUID, screen->guid);
    EXPECT_TRUE(screen->loading);

    // Answers before the view is loaded act on the model alone.
    answerPage(25, {30, 29, 28});
    EXPECT_FALSE(screen->loading);
    EXPECT_EQ(screen->totalCommentsCount, 25);
    EXPECT_EQ(loadedIds(), (std::vector<std::int64_t>{30, 29, 28}));
    EXPECT_EQ(screen->commentCids.size(), 3u);
    EXPECT_EQ(screen->currentPost()->comments->count.toInt(), 25);
    EXPECT_EQ(delegate->commentCountChanges, 1);
    // The table shows them oldest first.
    EXPECT_EQ(screen->commentForRow(0)->cid.toInt64(), 28);
    EXPECT_TRUE(screen->moreCanBeFetched());
}

TEST_F(CommentsScreenTest, AnotherScreensPageIsIgnored) {
    openPost();
    auto other = CommentsViewController::initWithPost(makePost());
    answer(services->pages.back(), commentsAnswer(5, {5, 4}), commentnotes::kWallCommentsDidLoaded);
    EXPECT_TRUE(screen->comments.empty());
    EXPECT_TRUE(screen->loading);
    EXPECT_EQ(other->comments.size(), 2u);
}

TEST_F(CommentsScreenTest, PagesAddOnlyNewCommentsAndEndWhenNothingIsNew) {
    openPost();
    answerPage(6, {6, 5, 4});
    screen->loadOlderComments();
    ASSERT_EQ(services->pages.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<wall_getComments_req>(lastPage())->offset.asInt64(), 3);
    // The list moved while paging: the older page repeats one comment.
    answerPage(6, {4, 3, 2});
    EXPECT_EQ(loadedIds(), (std::vector<std::int64_t>{6, 5, 4, 3, 2}));
    EXPECT_FALSE(screen->endReached);
    screen->loadOlderComments();
    answerPage(6, {3, 2});
    EXPECT_TRUE(screen->endReached);
    EXPECT_EQ(screen->comments.size(), 5u);
    // No further page is asked for once the end is reached.
    screen->loadOlderComments();
    EXPECT_EQ(services->pages.size(), 3u);
}

TEST_F(CommentsScreenTest, EmptyFirstPageEndsTheListAndKeepsTheCount) {
    openPost();
    answerPage(4, {4, 3});
    screen->scrollViewDidEndDraggingWillDecelerate(*screen->table, false);  // not pulled: nothing
    EXPECT_EQ(services->pages.size(), 1u);
    screen->table->setContentOffset({0, 61});
    screen->scrollViewDidEndDraggingWillDecelerate(*screen->table, false);
    ASSERT_EQ(services->pages.size(), 2u);
    answerPage(7, {});
    EXPECT_TRUE(screen->comments.empty());
    EXPECT_TRUE(screen->commentCids.empty());
    EXPECT_TRUE(screen->endReached);
    EXPECT_EQ(screen->totalCommentsCount, 7);
}

TEST_F(CommentsScreenTest, FailedOrRefusedPageKeepsTheList) {
    openPost();
    answerPage(3, {3, 2, 1});
    for (const Json& failure : {Json(nullptr), Json{{"error", {{"error_code", 6}, {"error_msg", "Too many"}}}}}) {
        screen->loadOlderComments();
        screen->table->setContentOffset({0, 61});
        screen->scrollViewDidEndDraggingWillDecelerate(*screen->table, false);
        EXPECT_TRUE(screen->reloading);
        EXPECT_EQ(screen->pullToRefreshView->currentStatus(), PullToRefreshView::StatusLoading);
        if (failure.is_null()) {
            lastPage()->response.reset();
            core::NotificationCenter::defaultCenter().post(commentnotes::kWallCommentsDidLoaded, lastPage());
        } else {
            answer(lastPage(), failure, commentnotes::kWallCommentsDidLoaded);
        }
        EXPECT_FALSE(screen->loading);
        EXPECT_FALSE(screen->reloading);
        EXPECT_EQ(screen->comments.size(), 3u);
        EXPECT_EQ(screen->totalCommentsCount, 3);
        core::RunLoop::main().advance(0.3);
        EXPECT_EQ(screen->pullToRefreshView->currentStatus(), PullToRefreshView::StatusPull);
    }
}

TEST_F(CommentsScreenTest, OlderPageKeepsTheRowsOnScreenInPlace) {
    openPost(300);
    std::vector<int> first, second;
    for (int id = 60; id > 40; --id) first.push_back(id);
    for (int id = 40; id > 30; --id) second.push_back(id);
    answerPage(35, first);
    screen->table->setContentOffset({0, 500});
    screen->loadOlderComments();
    answerPage(35, second);
    double added = 0;
    for (size_t i = 20; i < 30; ++i) added += screen->comments[i]->heightPortrait;
    EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, 500 + added);

    // The last page takes the paging row away, and the offset never passes the content's end.
    screen->table->setContentOffset({0, 100});
    screen->loadOlderComments();
    answerPage(35, {30, 29, 28, 27, 26});
    double last = 0;
    for (size_t i = 30; i < 35; ++i) last += screen->comments[i]->heightPortrait;
    const double expected = std::min(100 + last - CommentsViewController::kPagingRowHeight,
                                     screen->table->contentSize().height - 300);
    EXPECT_DOUBLE_EQ(screen->table->contentOffset().y, expected);
}

TEST_F(CommentsScreenTest, ScrollToDownActsOnceOnTheFirstPage) {
    screen = CommentsViewController::initWithPost(makePost());
    screen->scrollToDown = true;
    screen->view()->setFrame({0, 0, 320, 200});
    screen->table->setFrame({0, 0, 320, 200});
    std::vector<int> ids;
    for (int id = 20; id > 0; --id) ids.push_back(id);
    answerPage(20, ids);
    EXPECT_FALSE(screen->scrollToDown);
    const auto newest = screen->table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(19, 2));
    EXPECT_DOUBLE_EQ(screen->table->contentOffset().y,
                     std::min(newest.origin.y, screen->table->contentSize().height - 200));
}

TEST_F(CommentsScreenTest, PullingUpPastTheEndRefreshesCommentsAndLikes) {
    openPost(400);
    answerPage(3, {3, 2, 1});  // content shorter than the table: the offset alone counts
    auto& table = *screen->table;
    table.setContentOffset({0, 59});
    screen->scrollViewDidScroll(table);
    EXPECT_EQ(screen->pullToRefreshView->currentStatus(), PullToRefreshView::StatusPull);
    table.setContentOffset({0, 61});
    screen->scrollViewDidScroll(table);
    EXPECT_EQ(screen->pullToRefreshView->currentStatus(), PullToRefreshView::StatusRelease);
    screen->endReached = true;
    screen->scrollViewDidEndDraggingWillDecelerate(table, false);
    EXPECT_TRUE(screen->loading && screen->reloading);
    EXPECT_FALSE(screen->endReached);
    EXPECT_EQ(std::dynamic_pointer_cast<wall_getComments_req>(lastPage())->offset.asInt64(), 0);
    ASSERT_EQ(services->likes.size(), 1u);
    const auto& likes = *services->likes[0];
    EXPECT_EQ(likes.type.asString(), "post");
    EXPECT_EQ(likes.item_id.asInt64(), 6);
    EXPECT_EQ(likes.owner_id.asInt64(), 1);
    EXPECT_EQ(likes.count.asInt64(), 1);
    EXPECT_EQ(likes.friends_only.asInt64(), 0);
    EXPECT_EQ(likes.senderGUID, screen->guid);

    // While loading, a second pull does nothing.
    screen->scrollViewDidEndDraggingWillDecelerate(table, false);
    EXPECT_EQ(services->likes.size(), 1u);
}

TEST_F(CommentsScreenTest, PullTestForTallContentUsesTheContentEnd) {
    openPost(200);
    std::vector<int> ids;
    for (int id = 20; id > 0; --id) ids.push_back(id);
    answerPage(20, ids);
    auto& table = *screen->table;
    const double end = table.contentSize().height - 200;
    ASSERT_GT(end, 100);
    table.setContentOffset({0, end + 60});
    screen->scrollViewDidScroll(table);
    EXPECT_EQ(screen->pullToRefreshView->currentStatus(), PullToRefreshView::StatusPull);
    table.setContentOffset({0, end + 61});
    screen->scrollViewDidScroll(table);
    EXPECT_EQ(screen->pullToRefreshView->currentStatus(), PullToRefreshView::StatusRelease);
}

TEST_F(CommentsScreenTest, LikeCountFollowsOnlyThisObjectsFullList) {
    openPost();
    struct Case {
        const char* type;
        int owner, item, friendsOnly;
        Json answerJson;
        int expected;
    } cases[] = {
        {"post", 1, 6, 0, {{"response", {{"count", 9}, {"users", Json::array()}}}}, 9},
        {"post", 1, 6, 0, {{"response", {{"count", nullptr}, {"users", Json::array()}}}}, 0},
        {"post", 1, 6, 1, {{"response", {{"count", 4}}}}, 2},    // friends only
        {"photo", 1, 6, 0, {{"response", {{"count", 4}}}}, 2},   // another kind
        {"post", 2, 6, 0, {{"response", {{"count", 4}}}}, 2},    // another owner
        {"post", 1, 7, 0, {{"response", {{"count", 4}}}}, 2},    // another post
        {"post", 1, 6, 0, nullptr, 2},                            // failed: the count stays
    };
    for (const auto& c : cases) {
        screen->currentPost()->likes->count = 2;
        auto r = std::make_shared<likes_getList_req>();
        r->type = c.type;
        r->owner_id = c.owner;
        r->item_id = c.item;
        r->friends_only = c.friendsOnly;
        if (!c.answerJson.is_null()) r->buildresponse(c.answerJson);
        core::NotificationCenter::defaultCenter().post(commentnotes::kLikeListDidLoaded, r);
        EXPECT_EQ(screen->currentPost()->likes->count.toInt(), c.expected) << c.type << " " << c.owner << " " << c.item;
    }
}

TEST_F(CommentsScreenTest, SentCommentGetsItsIdOnlyWhileListed) {
    openPost();
    answerPage(1, {1});
    auto listed = std::make_shared<TamorComment>();
    auto dropped = std::make_shared<TamorComment>();
    screen->comments.insert(screen->comments.begin(), listed);
    listed->cid = 50;
    dropped->cid = 51;
    core::NotificationCenter::defaultCenter().post(commentnotes::kWallCommentAdded, listed);
    core::NotificationCenter::defaultCenter().post(commentnotes::kWallCommentAdded, dropped);
    EXPECT_EQ(screen->commentCids.count(50), 1u);
    EXPECT_EQ(screen->commentCids.count(51), 0u);
}

TEST_F(CommentsScreenTest, LikeButtonChangesTheCountAtOnceAndTellsTheService) {
    auto delegate = std::make_shared<ScreenCountingDelegate>();
    openPost();
    screen->delegate = delegate;
    screen->RepostButton->setEnabled(false);
    auto& likes = *screen->currentPost()->likes;
    screen->LikeButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(likes.user_likes.toInt(), 1);
    EXPECT_EQ(likes.count.toInt(), 3);
    screen->likeButtonPressed();
    EXPECT_EQ(likes.user_likes.toInt(), 0);
    EXPECT_EQ(likes.count.toInt(), 2);
    EXPECT_EQ(likes.can_publish.toInt(), 1);
    EXPECT_TRUE(screen->RepostButton->isEnabled());  // another member's post on another wall
    EXPECT_EQ(services->likeCalls, (std::vector<std::string>{"add post 6 1", "delete post 6 1"}));
    EXPECT_EQ(delegate->likeCountChanges, 2);

    auto photo = TamorPhoto::initWithDictionary({{"pid", 5}, {"owner_id", 2}, {"access_key", "k1"}});
    screen = CommentsViewController::initWithPhoto(photo);
    screen->likeButtonPressed();  // a photo without a likes record starts from none
    EXPECT_EQ(photo->likes->count.toInt(), 1);
    EXPECT_EQ(services->likeCalls.back(), "add photo 5 2 k1");

    auto video = TamorVideo::initWithDictionary({{"vid", 7}, {"owner_id", 3}, {"title", ""}});
    video->likes = TamorLikes::initWithDictionary({{"count", 1}, {"user_likes", 1}});
    screen = CommentsViewController::initWithVideo(video);
    screen->updateVideoHeight();
    const double liked = screen->videoHeight;
    screen->likeButtonPressed();
    EXPECT_EQ(services->likeCalls.back(), "delete video 7 3 ");
    EXPECT_EQ(screen->videoHeight, liked - 26);
}

// On the tablet a post's share button sits in the screen's own header: a finger on it opens
// the share sheet with "Send with message".
TEST_F(CommentsScreenTest, OnTheTabletThePostsShareButtonOpensTheShareSheet) {
    testsupport::OnTheTablet tablet;
    screen = CommentsViewController::initWithPost(makePost());
    auto root = screen->view();
    root->setFrame({0, 0, 480, 700});
    tablet.window->addSubview(root);
    ASSERT_TRUE(fingers::tap(*screen->ExportButton));
    auto sheets = ui::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    std::vector<std::string> titles;
    for (int i = 0; i < sheets[0]->numberOfButtons(); ++i) titles.push_back(sheets[0]->buttonTitleAtIndex(i));
    EXPECT_NE(std::find(titles.begin(), titles.end(), core::Strings::localized("SendWithMessage")), titles.end());
    sheets[0]->dismissWithClickedButtonIndexAnimated(sheets[0]->cancelButtonIndex(), false);
    root->removeFromSuperview();
}

TEST(CommentsVideo, ScriptsAskForOnePageAndTheLikeState) {
    EXPECT_EQ(CommentsViewController::videoCommentsScript(165001, -10, 40, 20),
              "var comments = API.video.getComments({\"vid\":\"165001\", \"owner_id\":\"-10\", \"offset\":\"40\", "
              "\"count\":\"20\",  \"sort\":\"desc\"});var users = API.getProfiles({\"fields\":\"uid,first_name,"
              "last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,can_post,sex,"
              "photo_big\", \"uids\":comments@.from_id});var users2 = API.getProfiles({\"fields\":\"uid,first_name,"
              "last_name\", \"uids\":comments@.reply_to_uid, \"name_case\":\"dat\"});return {\"users\": users, "
              "\"comments\": comments, \"users2\": users2};");
    EXPECT_EQ(CommentsViewController::videoLikesScript(7, 3),
              "var a = API.likes.isLiked({item_id:\"7\", owner_id:\"3\", type:\"video\"});var b = "
              "API.likes.getList({count:\"1\", offset:\"0\", item_id:\"7\", owner_id:\"3\", type:\"video\"});"
              "return {\"user_likes\":a, \"count\":b.count};");
}

TEST_F(CommentsScreenTest, VideoRowGrowsForQualitiesAndLikesOnly) {
    struct Case {
        Json files;
        int likes;
        double extra;
    } cases[] = {
        {nullptr, 0, 0},
        {{{"mp4_240", "a"}}, 0, 0},
        {{{"mp4_240", "a"}, {"mp4_360", "b"}}, 0, 36},
        {{{"mp4_240", "a"}, {"external", "b"}}, 0, 0},
        {{{"mp4_240", "a"}, {"mp4_360", "b"}}, 3, 36 + 26},
    };
    for (const auto& c : cases) {
        auto video = TamorVideo::initWithDictionary({{"vid", 1}, {"owner_id", 2}});
        video->files = c.files;
        video->likes = TamorLikes::initWithDictionary({{"count", c.likes}});
        screen = CommentsViewController::initWithVideo(video);
        EXPECT_EQ(screen->videoHeight, 232 + c.extra) << c.files.dump();
    }
}

// --- Poll block

class PollBlock : public CommentsScreenTest {
protected:
    void openPollPost(const Json& poll) {
        auto post = makePost({{"attachments", Json::array({{{"type", "poll"}, {"poll", poll}}})}});
        screen = CommentsViewController::initWithPost(post);
    }
    void answerPoll(const Json& poll) {
        ASSERT_FALSE(services->polls.empty());
        answer(services->polls.back(), {{"response", poll}}, commentnotes::kPollInfoDidLoaded);
    }
    static Json poll(int answerId, std::vector<int> votes, int total) {
        Json answers = Json::array();
        for (size_t i = 0; i < votes.size(); ++i)
            answers.push_back({{"id", 10 + static_cast<int>(i)}, {"text", "answer " + std::to_string(i)}, {"votes", votes[i]}});
        return {{"poll_id", 3}, {"owner_id", 1}, {"question", "Which?"}, {"answer_id", answerId}, {"votes", total},
                {"answers", answers}};
    }
    // The texts of the block's labels, in order.
    std::vector<std::string> labelTexts() {
        std::vector<std::string> texts;
        for (const auto& v : screen->pollView->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) texts.push_back(label->text());
        return texts;
    }
    std::vector<std::shared_ptr<ui::ImageView>> bars() {
        std::vector<std::shared_ptr<ui::ImageView>> out;
        for (const auto& v : screen->pollView->subviews())
            if (auto image = std::dynamic_pointer_cast<ui::ImageView>(v)) out.push_back(image);
        return out;
    }
};

TEST_F(PollBlock, PollOwnerFallsBackToTheWallAndIsAskedFor) {
    Json p = poll(0, {1, 2}, 3);
    p.erase("owner_id");
    openPollPost(p);
    ASSERT_EQ(services->polls.size(), 1u);
    EXPECT_EQ(services->polls[0]->poll_id.asInt64(), 3);
    EXPECT_EQ(services->polls[0]->owner_id.asInt64(), 1);
    EXPECT_TRUE(services->polls[0]->senderGUID.empty());
    EXPECT_EQ(screen->pollView, nullptr);
}

TEST_F(PollBlock, ResultsShowBarsAgainstTheLeaderAndPercentOfTheTotal) {
    openPollPost(poll(0, {0, 0}, 0));
    answerPoll(poll(11, {1, 2, 0}, 3));
    ASSERT_NE(screen->pollView, nullptr);
    const double width = 302, track = width - 88;
    const auto& frame = screen->pollView->frame();
    EXPECT_EQ(frame.origin.x, 9);
    EXPECT_EQ(frame.size.width, width);
    const auto texts = labelTexts();
    ASSERT_EQ(texts.size(), 7u);  // the question, then text and count per answer
    EXPECT_EQ(texts[2], "1 (33.3%)");
    EXPECT_EQ(texts[4], "2 (66.7%)");
    EXPECT_EQ(texts[6], "0 (0.0%)");
    const double q = screen->pollView->subviews()[0]->frame().size.height;
    EXPECT_EQ(frame.size.height, q + 90);
    auto b = bars();  // track, fill per answer
    ASSERT_EQ(b.size(), 6u);
    EXPECT_DOUBLE_EQ(b[1]->frame().size.width, track / 2);
    EXPECT_DOUBLE_EQ(b[3]->frame().size.width, track);
    EXPECT_TRUE(b[5]->isHidden());
}

TEST_F(PollBlock, NoVotesAtAllShowsTracksWithoutFills) {
    openPollPost(poll(0, {0, 0}, 0));
    answerPoll(poll(10, {0, 0}, 0));
    auto b = bars();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_TRUE(b[1]->isHidden());
    EXPECT_TRUE(b[3]->isHidden());
    EXPECT_EQ(labelTexts()[2], "0 (0.0%)");
}

TEST_F(PollBlock, VotingCountsAtOnceAndSendsTheVote) {
    openPollPost(poll(0, {0, 0}, 0));
    answerPoll(poll(0, {1, 1}, 2));
    auto block = screen->pollView;
    const double q = block->subviews()[0]->frame().size.height;
    EXPECT_EQ(block->frame().size.height, q + 26 * 2 - 2);
    auto button = std::dynamic_pointer_cast<ui::Button>(block->subviews()[3]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->tag(), 1);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_EQ(services->votes.size(), 1u);
    EXPECT_EQ(services->votes[0].poll, 3);
    EXPECT_EQ(services->votes[0].owner, 1);
    EXPECT_EQ(services->votes[0].answer, 11);
    EXPECT_EQ(screen->poll->answer_id.toInt64(), 11);
    EXPECT_EQ(labelTexts()[4], "2 (66.7%)");
    // One vote per member.
    screen->voteForAnswerAtIndex(0);
    EXPECT_EQ(services->votes.size(), 1u);
}

TEST_F(PollBlock, OtherPollsAndEmptyPollsLeaveTheBlock) {
    openPollPost(poll(0, {1}, 1));
    answerPoll(poll(0, {1}, 1));
    auto block = screen->pollView;
    ASSERT_NE(block, nullptr);
    Json other = poll(10, {5}, 5);
    other["poll_id"] = 4;
    auto r = std::make_shared<polls_getById_req>();
    r->poll_id = 4;
    r->owner_id = 1;
    answer(r, {{"response", other}}, commentnotes::kPollInfoDidLoaded);
    EXPECT_EQ(screen->pollView, block);
    Json empty = poll(0, {}, 0);
    answerPoll(empty);
    EXPECT_EQ(screen->pollView, block);
}

}  // namespace

namespace {

class CommentsScreenInRoot : public shelltest::RootTest {};

// The phone root finds an open comments screen by its post and takes it out for reuse.
TEST_F(CommentsScreenInRoot, ThePhoneRootFindsTheOpenScreenOfAPost) {
    CommentsServices::setShared(std::make_shared<commentstest::RecordingServices>());
    auto root = MainViewController::initWithRootViewController(std::make_shared<MyUITabBarController>());
    window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto post = TamorPost::initWithDictionary({{"id", 6}, {"to_id", 1}, {"from_id", 15}});
    auto screen = CommentsViewController::initWithPost(post);
    root->pushViewControllerAnimated(screen, false);

    auto other = TamorPost::initWithDictionary({{"id", 7}, {"to_id", 1}, {"from_id", 15}});
    EXPECT_EQ(MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(other, nullptr, nullptr), nullptr);
    auto same = TamorPost::initWithDictionary({{"id", 6}, {"to_id", 1}, {"from_id", 15}});
    EXPECT_EQ(MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(same, nullptr, nullptr), screen);
    CommentsServices::setShared(nullptr);
}

}  // namespace
