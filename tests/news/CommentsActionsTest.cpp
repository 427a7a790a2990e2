// The comments screen's composer, menus and cells against recorded data layers: what a sent
// comment or answer carries, who may delete, what deleting changes, the comment menu's items,
// the paging and author rows, the video row's player and the reply form.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "news/CommentReplyViewController.h"
#include "news/CommentsNameViewCell.h"
#include "news/CommentsViewController.h"
#include "news/CommentsWallViewCell.h"
#include "news/InCellMoviePlayer.h"
#include "news/PhotoViewCell.h"
#include "news/VideoViewCell.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "storage/APIStorage.h"
#include "tests/news/CommentsTestSupport.h"

namespace {

using commentstest::answer;
using core::Json;

constexpr std::int64_t kMe = 1;

class CountingDelegate : public CommentsViewControllerDelegate {
public:
    int commentCountChanges = 0;
    void postCommentCountDidChanged(const std::shared_ptr<TamorPost>&) override { ++commentCountChanges; }
    void postLikeCountDidChanged(const std::shared_ptr<TamorPost>&) override {}
};

class CommentsActions : public ::testing::Test {
protected:
    void SetUp() override {
        CommentsServices::setShared(services);
        core::RunLoop::main().setManualClock(true);
        TamorAPIController::Instance()->user_id = kMe;
        auto storage = APIStorage::sharedStorage();
        storage->addUser(TamorUser::initWithDictionary({{"uid", 12}, {"first_name", "Anna"}, {"last_name", "Berg"}}));
        storage->addGroup(TamorGroup::initWithDictionary({{"gid", 5}, {"name", "Cats"}, {"is_admin", 0}}));
        storage->addGroup(TamorGroup::initWithDictionary({{"gid", 8}, {"name", "Dogs"}, {"is_admin", 1}}));
        ui::Pasteboard::generalPasteboard().resetForTesting();
    }
    void TearDown() override {
        for (const auto& sheet : ui::ActionSheet::visibleActionSheets()) sheet->dismissWithClickedButtonIndexAnimated(-1, false);
        screen.reset();
        CommentsServices::setShared(nullptr);
        core::RunLoop::main().setManualClock(false);
    }

    static std::shared_ptr<TamorPost> makePost(std::int64_t wall = kMe, std::int64_t count = 2) {
        return TamorPost::initWithDictionary({{"id", 6}, {"to_id", wall}, {"from_id", wall}, {"date", 1699700199},
                                              {"text", "Sunset"}, {"comments", {{"count", count}, {"can_post", 1}}},
                                              {"likes", {{"count", 0}}}});
    }
    // A screen whose first page holds comments from the given authors (ids 101, 102, ... newest
    // first).
    void open(std::shared_ptr<CommentsViewController> s, const std::vector<std::int64_t>& authors, const char* note) {
        screen = std::move(s);
        screen->view()->setFrame({0, 0, 320, 416});
        Json list = Json::array({static_cast<int>(authors.size())});
        for (size_t i = 0; i < authors.size(); ++i)
            list.push_back({{"id", 101 + static_cast<int>(i)}, {"from_id", authors[i]}, {"date", 1700000000 - static_cast<int>(i)},
                            {"text", "comment " + std::to_string(101 + i)}});
        answer(services->pages.back(), {{"response", list}}, note);
    }
    void openPost(const std::vector<std::int64_t>& authors, std::int64_t wall = kMe) {
        open(CommentsViewController::initWithPost(makePost(wall, static_cast<std::int64_t>(authors.size()))), authors,
             commentnotes::kWallCommentsDidLoaded);
    }
    void openPhoto(const std::vector<std::int64_t>& authors, std::int64_t owner = kMe) {
        open(CommentsViewController::initWithPhoto(TamorPhoto::initWithDictionary(
                 {{"pid", 5}, {"owner_id", owner}, {"src_big", ""}, {"likes", {{"count", 1}, {"user_likes", 1}}}})),
             authors, commentnotes::kPhotosCommentsDidLoaded);
    }
    int rowOf(std::int64_t cid) {
        for (int r = 0; r < static_cast<int>(screen->comments.size()); ++r)
            if (screen->commentForRow(r)->cid.toInt64() == cid) return r;
        return -1;
    }
    std::shared_ptr<ui::ActionSheet> openMenu(std::int64_t cid) {
        screen->table->tapRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(rowOf(cid), 2));
        auto sheets = ui::ActionSheet::visibleActionSheets();
        return sheets.empty() ? nullptr : sheets.back();
    }

    std::shared_ptr<commentstest::RecordingServices> services = std::make_shared<commentstest::RecordingServices>();
    std::shared_ptr<CommentsViewController> screen;
};

TEST(CommentText, IsTrimmedAndItsRunsCut) {
    const std::pair<const char*, const char*> cases[] = {
        {"  \n \n", ""},
        {"a  b\n\n\n\nc ", "a b\n\nc"},
        {"\n one   two \n", "one two"},
        {"x\n\ny", "x\n\ny"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CommentsViewController::normalizedCommentText(in), out) << in;
}

TEST_F(CommentsActions, MentionMarkupReplacesOnlyTheLeadingCachedName) {
    struct Case {
        const char* text;
        std::int64_t owner;
        const char* sent;
    };
    const Case cases[] = {
        {"Anna, thanks", 12, "[id12|Anna], thanks"},
        {"Anna, tell Anna, hi", 12, "[id12|Anna], tell Anna, hi"},
        {"Ann thanks", 12, "Ann thanks"},
        {"Cats, hi", -5, "[club5|Cats],  hi"},
        {"Bob, hi", 99, "Bob, hi"},  // not cached
    };
    for (const auto& c : cases) EXPECT_EQ(CommentsViewController::mentionMarkup(c.text, c.owner), c.sent) << c.text;
}

TEST_F(CommentsActions, AnswerSendsMarkupAndReplyIdAndShowsTheEchoLast) {
    openPost({12, 15});
    auto delegate = std::make_shared<CountingDelegate>();
    screen->delegate = delegate;
    auto sheet = openMenu(101);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->numberOfButtons(), 5);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), core::Strings::localized("Answer"));
    sheet->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_EQ(screen->MessageField->text(), "Anna, ");
    EXPECT_EQ(screen->replyToOwnerUid.toInt64(), 12);

    screen->MessageField->setText("Anna,   thanks \n");
    screen->SendButtonPressed();
    ASSERT_EQ(services->commentCalls.size(), 1u);
    EXPECT_EQ(services->commentCalls[0], "add post 6 1 [id12|Anna], thanks 101");
    auto echo = screen->commentForRow(static_cast<int>(screen->comments.size()) - 1);
    EXPECT_EQ(echo, services->sentComments[0]);
    EXPECT_EQ(echo->text.toString(), "Anna, thanks");  // laid out with the name shown
    EXPECT_EQ(echo->reply_to_uid.toInt64(), 12);
    EXPECT_EQ(screen->totalCommentsCount, 3);
    EXPECT_EQ(screen->currentPost()->comments->count.toInt(), 3);
    EXPECT_EQ(delegate->commentCountChanges, 1);
    EXPECT_EQ(screen->table->numberOfRowsInSection(2), 3);
    EXPECT_EQ(screen->MessageField->text(), "");
    EXPECT_TRUE(screen->replyToOwnerUid.empty());
    EXPECT_FALSE(screen->SendButton->isEnabled());

    // A blank text sends nothing.
    screen->MessageField->setText(" \n ");
    screen->SendButtonPressed();
    EXPECT_EQ(services->commentCalls.size(), 1u);
}

TEST_F(CommentsActions, PhotoAnswerCarriesNoReplyIdButShowsWhomItAnswers) {
    openPhoto({12});
    auto sheet = openMenu(101);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->numberOfButtons(), 4);  // no like item on a photo comment
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), core::Strings::localized("Answer"));
    sheet->dismissWithClickedButtonIndexAnimated(0, false);
    screen->MessageField->setText(screen->MessageField->text() + "nice");
    screen->SendButtonPressed();
    ASSERT_EQ(services->commentCalls.size(), 1u);
    EXPECT_EQ(services->commentCalls[0], "add photo 5 1 [id12|Anna], nice ");
    EXPECT_EQ(services->sentComments[0]->reply_to_uid.toInt64(), 12);
}

TEST_F(CommentsActions, WhoMayDeleteAComment) {
    struct Case {
        std::int64_t wall, author;
        bool deletable;
    };
    const Case cases[] = {
        {kMe, 12, true},   // my wall: every comment
        {12, kMe, true},   // someone else's wall: my own comment
        {12, 15, false},   // someone else's wall, someone else's comment
        {-8, 15, true},    // a group I run
        {-5, 15, false},   // a group I do not run
    };
    for (const auto& c : cases) {
        services->pages.clear();
        openPost({c.author}, c.wall);
        EXPECT_EQ(screen->tableViewCanEditRowAtIndexPath(*screen->table, ui::IndexPath::indexPathForRowInSection(0, 2)),
                  c.deletable)
            << c.wall << " " << c.author;
        EXPECT_FALSE(screen->tableViewCanEditRowAtIndexPath(*screen->table, ui::IndexPath::indexPathForRowInSection(1, 0)));
    }
}

TEST_F(CommentsActions, DeletingAnUnconfirmedEchoLowersBothCountsAndSendsNothing) {
    openPost({12, 15});
    screen->MessageField->setText("hello");
    screen->SendButtonPressed();
    ASSERT_EQ(screen->currentPost()->comments->count.toInt(), 3);
    const int echoRow = static_cast<int>(screen->comments.size()) - 1;
    screen->tableViewCommitEditingStyleForRowAtIndexPath(*screen->table, ui::TableViewCellEditingStyle::Delete,
                                                         ui::IndexPath::indexPathForRowInSection(echoRow, 2));
    EXPECT_EQ(services->commentCalls.size(), 1u);  // only the add
    EXPECT_EQ(screen->totalCommentsCount, 2);
    EXPECT_EQ(screen->currentPost()->comments->count.toInt(), 2);

    screen->tableViewCommitEditingStyleForRowAtIndexPath(*screen->table, ui::TableViewCellEditingStyle::Delete,
                                                         ui::IndexPath::indexPathForRowInSection(rowOf(102), 2));
    EXPECT_EQ(services->commentCalls.back(), "delete post 102 1");
    EXPECT_EQ(screen->commentCids.count(102), 0u);
    EXPECT_EQ(screen->currentPost()->comments->count.toInt(), 1);
    EXPECT_EQ(screen->table->numberOfRowsInSection(2), 1);
}

TEST_F(CommentsActions, CommentMenuLikesAndCopies) {
    openPost({12});
    openMenu(101)->dismissWithClickedButtonIndexAnimated(0, false);
    ASSERT_EQ(services->likeCalls.size(), 1u);
    EXPECT_EQ(services->likeCalls[0], "add comment 101 1 ");
    EXPECT_EQ(screen->comments[0]->likes->count.toInt(), 1);
    auto sheet = openMenu(101);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), core::Strings::localized("unlike"));
    sheet->dismissWithClickedButtonIndexAnimated(3, false);
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "comment 101");
    EXPECT_EQ(screen->selectedComment, nullptr);
}

TEST_F(CommentsActions, PagingRowTellsHowManyOlderCommentsRemain) {
    screen = CommentsViewController::initWithPost(makePost());
    screen->view()->setFrame({0, 0, 320, 416});
    std::vector<int> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(200 - i);
    answer(services->pages.back(), commentstest::commentsAnswer(45, ids), commentnotes::kWallCommentsDidLoaded);
    auto label = [&] {
        auto cell = screen->tableViewCellForRowAtIndexPath(*screen->table, ui::IndexPath::indexPathForRowInSection(0, 1));
        auto l = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(3));
        return l ? l->text() : std::string("no label");
    };
    EXPECT_EQ(label(), "Show the previous 20 comments");
    ids.clear();
    for (int i = 0; i < 10; ++i) ids.push_back(150 - i);
    screen->loadOlderComments();
    answer(services->pages.back(), commentstest::commentsAnswer(45, ids), commentnotes::kWallCommentsDidLoaded);
    EXPECT_EQ(label(), "Show the remaining 15 comments");
}

TEST_F(CommentsActions, UncachedAuthorIsAskedForOnce) {
    screen = CommentsViewController::initWithPost(TamorPost::initWithDictionary({{"id", 6}, {"to_id", 4242}, {"from_id", 4242}}));
    screen->view()->setFrame({0, 0, 320, 416});
    auto row = [&] {
        return std::dynamic_pointer_cast<CommentsNameViewCell>(
            screen->tableViewCellForRowAtIndexPath(*screen->table, ui::IndexPath::indexPathForRowInSection(0, 0)));
    };
    auto cell = row();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel->text(), core::Strings::localized("LoadingUser"));
    EXPECT_TRUE(screen->loadingOwner);
    row();  // a second build while the first request is out sends none
    EXPECT_TRUE(screen->loadingOwner);
}

TEST(CommentHeaderCells, LikeLinesAndDates) {
    auto photo = TamorPhoto::initWithDictionary({{"pid", 1}, {"owner_id", 1}, {"likes", {{"count", 1}, {"user_likes", 1}}}});
    auto cell = PhotoViewCell::create();
    cell->setPhoto(photo);
    EXPECT_FALSE(cell->likeLabel->isHidden());
    EXPECT_EQ(cell->likeLabel->text(), core::Strings::localized("selfonlylike"));
    photo->likes->count = 3;
    cell->setPhoto(photo);
    EXPECT_EQ(cell->likeLabel->text(), "You and 2 other people like this");
    photo->likes->count = 0;
    cell->setPhoto(photo);
    EXPECT_TRUE(cell->likeLabel->isHidden());
    EXPECT_TRUE(cell->likeImage->isHidden());

    auto name = CommentsNameViewCell::create();
    name->setName(std::string(80, 'W'));
    EXPECT_DOUBLE_EQ(name->onlineImage->frame().origin.x, name->nameLabel->frame().origin.x + 253);
    name->setDate(0);
    EXPECT_TRUE(name->timeLabel->isHidden());
    name->setDate(1700000000);
    EXPECT_FALSE(name->timeLabel->isHidden());
}

TEST(CommentHeaderCells, PostWithoutTextOrAttachmentsPlacesTheBlockTwoBelowTheText) {
    auto post = TamorPost::initWithDictionary({{"id", 1}, {"to_id", 1}, {"from_id", 1}});
    auto cell = CommentsWallViewCell::create();
    cell->setFrame({0, 0, 320, 60});
    cell->setPost(post);
    cell->layoutSubviews();
    EXPECT_DOUBLE_EQ(cell->messageLabel->frame().height(), 0);
    EXPECT_DOUBLE_EQ(cell->attachView->frame().origin.y, 12);
    EXPECT_TRUE(cell->attachView->isHidden());
    EXPECT_TRUE(cell->likeLabel->isHidden());
    EXPECT_TRUE(cell->repostButton->isHidden());
}

class FakePlayer : public InCellMoviePlayer {
public:
    static inline std::vector<std::string> played;
    std::shared_ptr<ui::View> view() override { return view_; }
    void playURL(const std::string& url) override { played.push_back(url); }
    void stop() override {}
    void setDidFinish(std::function<void(bool)> handler) override { finish = std::move(handler); }
    std::function<void(bool)> finish;

private:
    std::shared_ptr<ui::View> view_ = std::make_shared<ui::View>();
};

TEST(VideoRow, PlaysThePreferredQualityOnlyAfterPlay) {
    std::shared_ptr<FakePlayer> last;
    InCellMoviePlayer::setFactory([&] { return last = std::make_shared<FakePlayer>(); });
    FakePlayer::played.clear();
    auto video = TamorVideo::initWithDictionary(
        {{"vid", 3}, {"owner_id", 1}, {"title", "Clip"}, {"duration", 3600}, {"views", 2},
         {"files", {{"mp4_240", "http://v/240.mp4"}, {"mp4_720", "http://v/720.mp4"}}}});
    auto cell = VideoViewCell::create();
    cell->setCurrentVideo(video);
    ASSERT_EQ(cell->qualitySegment->numberOfSegments(), 2u);
    EXPECT_EQ(cell->qualitySegment->titleForSegmentAtIndex(static_cast<std::size_t>(cell->qualitySegment->selectedSegmentIndex())), "720");
    EXPECT_TRUE(FakePlayer::played.empty());
    EXPECT_EQ(cell->timeLabel->text(), "1:00:00");
    cell->playButtonPressedAction();
    ASSERT_EQ(FakePlayer::played.size(), 1u);
    EXPECT_EQ(FakePlayer::played[0], "http://v/720.mp4");
    EXPECT_TRUE(cell->preview->isHidden());
    last->finish(true);
    EXPECT_FALSE(cell->errorLabel->isHidden());
    cell->qualitySegment->setSelectedSegmentIndex(0);
    cell->qualitySegmentDidSelectSegment();
    EXPECT_EQ(FakePlayer::played.back(), "http://v/240.mp4");
    EXPECT_TRUE(cell->errorLabel->isHidden());
    InCellMoviePlayer::setFactory(nullptr);

    auto none = TamorVideo::initWithDictionary({{"vid", 4}, {"owner_id", 1}, {"files", Json::object()}});
    cell = VideoViewCell::create();
    cell->setCurrentVideo(none);
    EXPECT_FALSE(cell->playButton->isEnabled());
    EXPECT_EQ(VideoViewCell::durationText(3599), "59:59");
}

TEST(VideoRow, OutsidePagesEscapeWhatTheyEmbed) {
    const std::string first = VideoViewCell::externalPlayerPage(
        std::string("http://www.") + VideoViewCell::kFirstServiceDomain + "/watch?v=ab\"<c", "");
    EXPECT_NE(first.find("/embed/ab&quot;&lt;c?autoplay=1"), std::string::npos) << first;
    const std::string second = VideoViewCell::externalPlayerPage(
        std::string("http://") + VideoViewCell::kSecondServiceDomain + "/9", "http://p/9?a=1&b=2");
    EXPECT_NE(second.find("src=\"http://p/9?a=1&amp;b=2?autoplay"), std::string::npos) << second;
    EXPECT_EQ(VideoViewCell::externalPlayerPage("http://elsewhere/x", ""), "");
}

TEST_F(CommentsActions, ReplyFormSendsTheCleanedAnswerAndShowsIt) {
    openPost({12});
    auto parent = screen->comments[0];
    auto form = CommentReplyViewController::initWithParentCommentWithPostOrPhotoOrVideo(parent, screen->currentPost(),
                                                                                       nullptr, nullptr);
    form->view();
    EXPECT_EQ(form->MessageField->text(), "Anna, ");
    form->MessageField->setText(" \n  ");
    form->SendButtonPressed();
    EXPECT_TRUE(services->commentCalls.empty());
    form->MessageField->setText("Anna,   sure\n\n\n\nsee you");
    form->SendButtonPressed();
    ASSERT_EQ(services->commentCalls.size(), 1u);
    EXPECT_EQ(services->commentCalls[0], "add post 6 1 Anna, sure\n\nsee you 101");
    ASSERT_TRUE(form->sentComment);
    EXPECT_EQ(form->sentComment->reply_to_uid.toInt64(), 12);
}

TEST_F(CommentsActions, PhoneInputBarRisesWithTheKeyboardAndTheFieldsHeight) {
    openPost({12});
    screen->isFieldEditing = true;
    screen->currentHeight = 34 + 36;  // three lines
    screen->updateInterfaceForOrientationFromTextChange(core::Orientation::Portrait, 1);
    const double V = screen->view()->bounds().height();
    EXPECT_DOUBLE_EQ(screen->DownView->frame().origin.y, V - 50 - 216 - 36);
    EXPECT_DOUBLE_EQ(screen->DownView->frame().height(), 86);
    EXPECT_DOUBLE_EQ(screen->table->frame().height(), V - 256 - 36);
    EXPECT_DOUBLE_EQ(screen->DownView->alpha(), 1);
    screen->exSpace = 20;  // a taller keyboard
    screen->updateInterfaceForOrientationFromTextChange(core::Orientation::Portrait, 1);
    EXPECT_DOUBLE_EQ(screen->DownView->frame().origin.y, V - 50 - 216 - 36 - 20);
    screen->isFieldEditing = false;
    screen->updateInterfaceForOrientationFromTextChange(core::Orientation::Portrait, 0);
    EXPECT_DOUBLE_EQ(screen->DownView->alpha(), 0);
    EXPECT_DOUBLE_EQ(screen->table->frame().height(), V - 44);
}

// An outside video is not a black box while pages show as text: the row names the video and
// its page, and its play control opens that page.
TEST(CommentsVideoRow, AnOutsideVideoShowsItsPageAndOpensIt) {
    ui::Application::sharedApplication().resetForTesting();
    auto video = TamorVideo::initWithDictionary(
        {{"vid", 5}, {"owner_id", 3}, {"title", "Harbour at dawn"},
         {"files", {{"external", "https://vimstream.example/123"}}}, {"player", "https://player.vimstream.example/video/123"}});
    auto cell = VideoViewCell::create();
    cell->setCurrentVideo(video);
    cell->showExternalPage("https://vimstream.example/123",
                           VideoViewCell::externalPlayerPage("https://vimstream.example/123", video->player.toString()));
    cell->setFrame({0, 0, 320, 300});
    cell->layoutSubviews();
    EXPECT_FALSE(cell->videoWebView->isHidden());
    EXPECT_FALSE(cell->externalLabel->isHidden());
    EXPECT_NE(cell->externalLabel->text().find("Harbour at dawn"), std::string::npos);
    EXPECT_NE(cell->externalLabel->text().find("https://vimstream.example/123"), std::string::npos);
    ASSERT_FALSE(cell->playButton->isHidden());
    EXPECT_TRUE(cell->playButton->isEnabled());
    cell->playButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_FALSE(ui::Application::sharedApplication().openedURLs().empty());
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), "https://vimstream.example/123");
    EXPECT_FALSE(cell->moviePlayerController);
}

}  // namespace
