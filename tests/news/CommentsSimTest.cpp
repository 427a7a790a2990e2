// The comments screen against the simulator, through the shared API client: a post's thread
// paged back to its start, a photo's comments and like count, a video's comments with their
// authors and the dative names of the members they answer, a poll vote, and failed pages.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorAnswer.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorUser.h"
#include "news/CommentReplyViewController.h"
#include "news/CommentsDataLayers.h"
#include "news/CommentsServices.h"
#include "news/CommentsViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "walls/CommentsViewCell.h"

namespace {

using core::Json;

constexpr std::int64_t kDemo = 1;

class CommentsSim : public enginetest::SimulatorSuite {
protected:

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        CommentsServices::setShared(std::make_shared<CommentsDataLayers>());
    }
    void TearDown() override {
        screen.reset();
        sim_->control("clear");  // failures a test asked for and did not use up end with it
        enginetest::forgetSession(*sim_);
    }

    bool waitUntil(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 10); }
    bool waitForPage() {
        return waitUntil([&] { return !screen->loading; });
    }
    // Sets the comment count of a demo wall post, before its comments are first read.
    void setWallCommentCount(std::int64_t owner, std::int64_t postId, int count) {
        sim_->withState([&](sim::SimState& s) {
            for (auto& post : s.world.mutableCollection("walls"))
                if (core::jsonInt64(post, "owner_id") == owner && core::jsonInt64(post, "id") == postId)
                    post["comments"]["count"] = count;
        });
    }
    void addComments(const char* collection, Json base, int count) {
        sim_->withState([&](sim::SimState& s) {
            Json& all = s.world.mutableCollection(collection);
            for (int i = 0; i < count; ++i) {
                Json c = base;
                c["id"] = 9000 + static_cast<int>(all.size());
                c["date"] = 1700000000 + i;
                c["from_id"] = 3 + i % 4;
                c["message"] = "comment " + std::to_string(i);
                all.push_back(std::move(c));
            }
        });
    }
    // Sends the request and waits for its answer; null when it failed in transport.
    template <class Response>
    std::shared_ptr<Response> call(const std::shared_ptr<TamorRequest>& request) {
        bool done = false;
        request->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = true; });
        request->setDidFailedBlock([&](const std::shared_ptr<TamorRequest>&, const core::Error&) { done = true; });
        TamorAPIController::Instance()->sendRequest(request);
        if (!waitUntil([&] { return done; })) return nullptr;
        return request->responseAs<Response>();
    }
    // Fails the next calls of the method for longer than the client resends them (the page and
    // the likes both go out as scripts).
    void failNext(const char* method) { sim_->control("fail", {{"kind", "drop"}, {"method", method}, {"count", 40}}); }

    testsupport::TempDir settings;
    std::shared_ptr<CommentsViewController> screen;
};


// The post's comments come through the people layer's one script, which brings their
// authors and the members they answer, named in the dative.
TEST_F(CommentsSim, PostThreadPagesBackToItsStart) {
    setWallCommentCount(kDemo, 7, 25);
    auto post = TamorPost::initWithDictionary({{"id", 7}, {"to_id", kDemo}, {"from_id", kDemo}, {"text", "x"}});
    screen = CommentsViewController::initWithPost(post);
    screen->view();
    ASSERT_TRUE(waitForPage());
    ASSERT_EQ(screen->comments.size(), 20u);
    EXPECT_EQ(screen->totalCommentsCount, 25);
    EXPECT_EQ(post->comments->count.toInt(), 25);
    for (size_t i = 1; i < screen->comments.size(); ++i)
        EXPECT_GE(screen->comments[i - 1]->date.toInt64(), screen->comments[i]->date.toInt64());
    EXPECT_EQ(screen->table->numberOfRowsInSection(1), 1);
    int replies = 0;
    for (const auto& c : screen->comments) {
        EXPECT_NE(APIStorage::sharedStorage()->getUser(c->from_id.toInt64()), nullptr);
        if (c->reply_to_uid.empty()) continue;
        ++replies;
        auto answered = APIStorage::sharedStorage()->getUser(c->reply_to_uid.toInt64());
        ASSERT_NE(answered, nullptr);
        EXPECT_FALSE(answered->first_name_dat.emptyText());
    }
    EXPECT_GT(replies, 0);

    // Opening asks for the first page more than once; an answer to one of those arriving after
    // the older page was asked for must neither end the loading nor reset the thread.
    screen->table->tapRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 1));
    EXPECT_TRUE(screen->loading);
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(screen->comments.size(), 25u);
    EXPECT_EQ(screen->commentCids.size(), 25u);
    EXPECT_FALSE(screen->moreCanBeFetched());
    EXPECT_EQ(screen->table->numberOfRowsInSection(1), 0);

    // A failed refresh keeps the thread and clears the loading state.
    failNext("execute");
    screen->table->setContentOffset({0, screen->table->contentSize().height + 100});
    screen->scrollViewDidEndDraggingWillDecelerate(*screen->table, false);
    ASSERT_TRUE(screen->reloading);
    ASSERT_TRUE(waitForPage());
    EXPECT_FALSE(screen->reloading);
    EXPECT_EQ(screen->comments.size(), 25u);
}

TEST_F(CommentsSim, SimulatorKeepsCommentsRepliesAndCounts) {
    auto page = [&](std::int64_t postId) {
        auto r = std::make_shared<wall_getComments_req>();
        r->owner_id = kDemo;
        r->post_id = postId;
        r->sort = "desc";
        return call<wall_getComments_res>(r);
    };
    auto first = page(6);
    ASSERT_TRUE(first && first->isSuccess() && first->comments);
    // The post's own count made into comments, and what other tests on the same post left.
    const int base = first->count.toInt();
    ASSERT_GE(base, 6);
    auto add = std::make_shared<wall_addComment_req>();
    add->owner_id = kDemo;
    add->post_id = 6;
    add->text = "me too";
    add->reply_to_cid = (*first->comments)[0]->cid.json();
    auto added = call<wall_addComment_res>(add);
    ASSERT_TRUE(added && added->isSuccess());
    auto second = page(6);
    ASSERT_EQ(second->count.toInt(), base + 1);
    const auto& newest = *(*second->comments)[0];
    EXPECT_EQ(newest.cid, added->cid);
    EXPECT_EQ(newest.reply_to_uid, (*first->comments)[0]->from_id);

    auto unknownReply = std::make_shared<wall_addComment_req>();
    unknownReply->owner_id = kDemo;
    unknownReply->post_id = 6;
    unknownReply->text = "?";
    unknownReply->reply_to_cid = 999999;
    EXPECT_EQ(call<wall_addComment_res>(unknownReply)->errorCode(), 100);

    auto del = std::make_shared<wall_deleteComment_req>();
    del->owner_id = kDemo;
    del->cid = added->cid.json();
    ASSERT_TRUE(call<wall_deleteComment_res>(del)->isSuccess());
    EXPECT_EQ(page(6)->count.toInt(), base);

    auto create = std::make_shared<photos_createComment_req>();
    create->owner_id = 33;
    create->pid = 456002;
    create->message = "lovely";
    auto cid = call<photos_createComment_res>(create);
    ASSERT_TRUE(cid && cid->isSuccess());
    auto remove = std::make_shared<photos_deleteComment_req>();
    remove->owner_id = 33;
    remove->pid = 456002;
    remove->cid = cid->cid.json();
    EXPECT_TRUE(call<photos_deleteComment_res>(remove)->isSuccess());
    EXPECT_EQ(call<photos_deleteComment_res>(remove)->errorCode(), 100);  // gone already
}

TEST_F(CommentsSim, PhotoCommentsAndItsLikeCount) {
    addComments("photo_comments", {{"owner_id", 35}, {"pid", 456001}}, 3);
    auto photo = TamorPhoto::initWithDictionary({{"pid", 456001}, {"owner_id", 35}});
    screen = CommentsViewController::initWithPhoto(photo);
    screen->view();
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(screen->comments.size(), 3u);
    EXPECT_EQ(screen->comments.front()->text.toString(), "comment 2");
    // The page came through the media layer's script, which brings the authors with it.
    int bare = 0, scripted = 0;
    const Json received = sim_->control("received");
    for (const auto& c : received["calls"]) {
        bare += c.value("name", "") == "photos.getComments";
        scripted += c.value("name", "") == "execute" && c.dump().find("photos.getComments") != std::string::npos;
    }
    EXPECT_EQ(bare, 0);
    EXPECT_GT(scripted, 0);
    for (const auto& c : screen->comments) {
        auto author = APIStorage::sharedStorage()->getUser(c->from_id.toInt64());
        ASSERT_TRUE(author);
        auto row = std::dynamic_pointer_cast<CommentsViewCell>(
            screen->tableViewCellForRowAtIndexPath(*screen->table, ui::IndexPath::indexPathForRowInSection(0, 2)));
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->nameLabel->text().empty());
    }
    // A row reused for a comment whose author is not known names nobody, not the last author.
    auto first = std::dynamic_pointer_cast<CommentsViewCell>(
        screen->tableViewCellForRowAtIndexPath(*screen->table, ui::IndexPath::indexPathForRowInSection(0, 2)));
    ASSERT_TRUE(first && first->currentComment());
    first->currentComment()->from_id = TamorValue(987654);
    auto reused = std::dynamic_pointer_cast<CommentsViewCell>(
        screen->tableViewCellForRowAtIndexPath(*screen->table, ui::IndexPath::indexPathForRowInSection(0, 2)));
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->nameLabel->text(), "");

    screen->table->setContentOffset({0, 100});
    screen->scrollViewDidEndDraggingWillDecelerate(*screen->table, false);
    ASSERT_TRUE(waitUntil([&] { return !screen->loading && photo->likes; }));
    EXPECT_EQ(photo->likes->count.toInt(), 8);  // the demo world's likers of this photo

    screen->likeButtonPressed();
    EXPECT_EQ(photo->likes->count.toInt(), 9);
    ASSERT_TRUE(waitUntil([&] {
        return sim_->withState([](sim::SimState& s) {
            for (const auto& e : s.world.collection("likes"))
                if (const Json* users = core::jsonArrayIf(e, "users"); users && core::jsonInt64(e, "item_id") == 456001)
                    return std::find(users->begin(), users->end(), Json(kDemo)) != users->end();
            return false;
        });
    }));
}

TEST_F(CommentsSim, VideoCommentsBringAuthorsDativeNamesAndLikes) {
    // A reply to a member nobody has loaded yet.
    addComments("video_comments", {{"owner_id", 10}, {"vid", 165001}, {"reply_to_uid", 22}}, 1);
    auto video = TamorVideo::initWithDictionary({{"vid", 165001}, {"owner_id", 10}, {"title", "Summer"}});
    ASSERT_EQ(APIStorage::sharedStorage()->getUser(22), nullptr);
    screen = CommentsViewController::initWithVideo(video);
    screen->view();
    ASSERT_TRUE(waitUntil([&] { return !screen->loading && video->likes; }));
    const size_t stored = sim_->withState([](sim::SimState& s) {
        size_t n = 0;
        for (const auto& c : s.world.collection("video_comments")) n += core::jsonInt64(c, "vid") == 165001;
        return n;
    });
    EXPECT_EQ(screen->comments.size(), stored);
    EXPECT_EQ(screen->totalCommentsCount, static_cast<int>(stored));
    for (const auto& c : screen->comments) EXPECT_NE(APIStorage::sharedStorage()->getUser(c->from_id.toInt64()), nullptr);
    auto answered = APIStorage::sharedStorage()->getUser(22);
    ASSERT_NE(answered, nullptr);
    EXPECT_FALSE(answered->first_name_dat.emptyText());
    EXPECT_EQ(video->likes->can_like.toInt(), 1);
    EXPECT_TRUE(screen->LikeButton->isEnabled());

    // A failed page clears the loading state and keeps the list.
    failNext("execute");
    screen->loadOlderComments();
    screen->table->setContentOffset({0, screen->table->contentSize().height + 100});
    screen->scrollViewDidEndDraggingWillDecelerate(*screen->table, false);
    ASSERT_TRUE(waitForPage());
    EXPECT_FALSE(screen->reloading);
    EXPECT_EQ(screen->comments.size(), stored);

    // The member's comment gets its id from the service and is known by it.
    auto mine = std::make_shared<TamorComment>();
    mine->text = "Nice";
    screen->comments.insert(screen->comments.begin(), mine);
    screen->addVideoCommentForVidAndOwnerWithComment(video->vid, video->owner_id, mine);
    ASSERT_TRUE(waitUntil([&] { return !mine->cid.empty(); }));
    EXPECT_EQ(screen->commentCids.at(mine->cid.toInt64()), mine);
}

TEST_F(CommentsSim, PollOfAPostIsShownAndTheVoteReachesTheService) {
    Json poll = {{"poll_id", 2}, {"owner_id", -30002}, {"question", "Next meetup?"}};
    auto post = TamorPost::initWithDictionary(
        {{"id", 1}, {"to_id", kDemo}, {"from_id", kDemo}, {"attachments", Json::array({{{"type", "poll"}, {"poll", poll}}})}});
    screen = CommentsViewController::initWithPost(post);
    screen->view();
    ASSERT_TRUE(waitUntil([&] { return screen->pollView != nullptr && !screen->loading; }));
    ASSERT_TRUE(screen->poll->answers && !screen->poll->answers->empty());
    const std::int64_t before = screen->poll->votes.toInt64();
    const std::int64_t answerId = (*screen->poll->answers)[0]->id.toInt64();
    screen->voteForAnswerAtIndex(0);
    EXPECT_EQ(screen->poll->votes.toInt64(), before + 1);
    ASSERT_TRUE(waitUntil([&] {
        return sim_->withState([&](sim::SimState& s) {
            for (const auto& p : s.world.collection("polls"))
                if (const Json* voters = core::jsonObjectIf(p, "voters"); voters && core::jsonInt64(p, "poll_id") == 2)
                    return core::jsonInt64(*voters, std::to_string(kDemo)) == answerId;
            return false;
        });
    }));
}

// A comment written in the bar and an answer to it through the reply form both reach the
// service, the answer naming the comment it answers; the comment is then liked and deleted.
TEST_F(CommentsSim, CommentAndItsAnswerReachTheServiceThenAreLikedAndDeleted) {
    auto post = TamorPost::initWithDictionary({{"id", 6}, {"to_id", kDemo}, {"from_id", kDemo}, {"text", "x"},
                                               {"comments", {{"count", 6}, {"can_post", 1}}}});
    screen = CommentsViewController::initWithPost(post);
    screen->view();
    ASSERT_TRUE(waitForPage());
    const int before = screen->totalCommentsCount;
    screen->MessageField->setText("Written  in the bar");
    screen->SendButtonPressed();
    auto written = screen->comments.front();
    ASSERT_TRUE(waitUntil([&] { return !written->cid.empty(); }));
    EXPECT_EQ(screen->commentCids.count(written->cid.toInt64()), 1u);
    EXPECT_EQ(screen->totalCommentsCount, before + 1);

    auto form = CommentReplyViewController::initWithParentCommentWithPostOrPhotoOrVideo(written, post, nullptr, nullptr);
    form->view();
    form->MessageField->setText("An answer");
    form->SendButtonPressed();
    ASSERT_TRUE(form->sentComment);
    ASSERT_TRUE(waitUntil([&] { return !form->sentComment->cid.empty(); }));
    auto stored = [&](std::int64_t cid) {
        return sim_->withState([cid](sim::SimState& s) {
            for (const auto& c : s.world.collection("wall_comments"))
                if (core::jsonInt64(c, "id") == cid && core::jsonInt64(c, "owner_id") == kDemo) return c;
            return Json();
        });
    };
    EXPECT_EQ(core::jsonString(stored(written->cid.toInt64()), "text"), "Written in the bar");
    const Json answerJson = stored(form->sentComment->cid.toInt64());
    EXPECT_EQ(core::jsonString(answerJson, "text"), "An answer");
    EXPECT_EQ(core::jsonInt64(answerJson, "reply_to_cid"), written->cid.toInt64());

    // Like it through its menu.
    const int row = static_cast<int>(screen->comments.size()) - 1;
    ASSERT_EQ(screen->commentForRow(row), written);
    screen->table->tapRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 2));
    auto sheets = ui::ActionSheet::visibleActionSheets();
    ASSERT_FALSE(sheets.empty());
    sheets.back()->dismissWithClickedButtonIndexAnimated(0, false);
    const std::int64_t cid = written->cid.toInt64();
    ASSERT_TRUE(waitUntil([&] {
        return sim_->withState([cid](sim::SimState& s) {
            for (const auto& e : s.world.collection("likes"))
                if (core::jsonString(e, "type") == "comment" && core::jsonInt64(e, "item_id") == cid) return true;
            return false;
        });
    }));

    screen->tableViewCommitEditingStyleForRowAtIndexPath(*screen->table, ui::TableViewCellEditingStyle::Delete,
                                                         ui::IndexPath::indexPathForRowInSection(row, 2));
    ASSERT_TRUE(waitUntil([&] { return stored(cid).is_null(); }));
    EXPECT_EQ(screen->commentCids.count(cid), 0u);
}

}  // namespace
