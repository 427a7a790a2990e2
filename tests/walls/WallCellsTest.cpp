// The post and comment rows placed from the measured sizes their items bring: a repost with
// and without words of its own, a cut text, a signer after the attachments, the counters along
// the bottom edge, and the comment's like counter flush right and its reply line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/TextRendering.h"
#include "storage/APIStorage.h"
#include "tests/support/TestSupport.h"
#include "tests/views/TimeTestSupport.h"
#include "walls/CommentsViewCell.h"
#include "walls/WallViewCell.h"

namespace {

FastAttributedStringSize sized(float portrait, float landscape, float cutPortrait = 0, float cutLandscape = 0) {
    FastAttributedStringSize s;
    s.portraitSize = {254, portrait};
    s.landscapeSize = {414, landscape};
    s.portraitSizeTruncated = {254, cutPortrait};
    s.landscapeSizeTruncated = {414, cutLandscape};
    return s;
}

class WallCells : public testsupport::FixedTimeTest {
protected:
    void SetUp() override {
        FixedTimeTest::SetUp();
        core::Clock::setNow(at(2025, 6, 15, 16, 0));
        core::Device::configure(core::DeviceProfile::phone());
        auto storage = APIStorage::sharedStorage();
        std::ofstream(tables.path() / "en.json") << R"({"no minute": "now", "todayIn": "'T' HH:mm", "ReplyTo": "to %@"})";
        std::ofstream(tables.path() / "ru.json") << R"({"no minute": "сейчас", "todayIn": "'T' HH:mm", "ReplyTo": "для %@"})";
        core::Strings::setTablesDir(tables.path().string());
        auto user = TamorUser::initWithDictionary({{"uid", 7}, {"first_name", "Vera"}, {"last_name", "Lind"}});
        user->first_name_dat = TamorValue("Vere");
        storage->addUser(user);
        storage->addGroup(TamorGroup::initWithDictionary({{"gid", 40}, {"name", "Garden club"}}));
    }
    void TearDown() override {
        core::Strings::setPreferredLanguage("en");
        core::Device::configure(core::DeviceProfile::phone());
        FixedTimeTest::TearDown();
    }

    testsupport::TempDir tables;

    static std::shared_ptr<TamorPost> post(double height) {
        auto p = std::make_shared<TamorPost>();
        p->id = TamorValue(1);
        p->from_id = TamorValue(7);
        p->date = TamorValue(at(2025, 6, 15, 10, 0));
        p->sizeText = sized(36, 18);
        p->heightPortrait = static_cast<float>(height);
        p->heightLandscape = static_cast<float>(height - 18);
        p->likes = std::make_shared<TamorLikes>();
        p->comments = std::make_shared<TamorComments>();
        return p;
    }
    static std::shared_ptr<WallViewCell> laidOut(const std::shared_ptr<TamorPost>& p) {
        auto cell = WallViewCell::create();
        cell->setFrame({0, 0, 320, WallViewCell::rowHeightForPost(*p, false)});
        cell->setPost(p);
        cell->layoutIfNeeded();
        return cell;
    }
};

}  // namespace

TEST_F(WallCells, RepostHeaderSitsAboveTheTextAndAWordlessRepostKeepsTheGap) {
    auto p = post(150);
    p->cpy_owner_id = TamorValue(-40);
    p->sizeCopyText = sized(20, 20);
    p->cpy_text = TamorValue("my words");
    auto cell = laidOut(p);
    EXPECT_FALSE(cell->repostButton->isHidden());
    EXPECT_EQ(cell->repostButton->titleForState(ui::ControlStateNormal).value_or(""), "Garden club");
    EXPECT_EQ(cell->cpyMessageLabel->frame(), (ui::Rect{57, 26, 254, 20}));
    EXPECT_EQ(cell->repostImage->frame(), (ui::Rect{57, 52, 14, 13}));
    EXPECT_EQ(cell->repostButton->frame(), (ui::Rect{75, 51, 320 - 84, 15}));
    EXPECT_EQ(cell->messageLabel->frame(), (ui::Rect{57, 71, 320 - 66, 36}));

    // No words of its own: the source's name comes right under the author line, and the gap
    // after an empty text is still 7.
    auto bare = post(120);
    bare->cpy_owner_id = TamorValue(7);
    bare->sizeCopyText = sized(0, 0);
    bare->sizeText = sized(0, 0);
    cell = laidOut(bare);
    EXPECT_EQ(cell->repostImage->frame().y(), 32);
    EXPECT_EQ(cell->repostButton->titleForState(ui::ControlStateNormal).value_or(""), "Vera Lind");
    EXPECT_EQ(cell->messageLabel->frame().y(), 51);
    EXPECT_EQ(cell->attachView->frame().y(), 58);

    // Neither text nor repost: a gap of 4.
    auto empty = post(80);
    empty->sizeText = sized(0, 0);
    cell = laidOut(empty);
    EXPECT_TRUE(cell->repostButton->isHidden());
    EXPECT_EQ(cell->attachView->frame().y(), 30);
}

TEST_F(WallCells, CutTextShowsTheButtonUntilExpandedAndTheRowHeightFollows) {
    auto p = post(200);
    p->sizeText = sized(120, 80, 60, 40);
    EXPECT_EQ(WallViewCell::rowHeightForPost(*p, false), 200 - 120 + 60 + 17);
    EXPECT_EQ(WallViewCell::rowHeightForPost(*p, true), 182 - 80 + 40 + 17);
    auto cell = laidOut(p);
    EXPECT_FALSE(cell->showFullButton->isHidden());
    EXPECT_EQ(cell->messageLabel->frame().height(), 60);
    EXPECT_EQ(cell->showFullButton->frame().y(), 26 + 60 + 2);
    EXPECT_EQ(cell->attachView->frame().y(), 26 + 60 + 17 + 7);

    cell->showFullButtonClick();
    EXPECT_TRUE(p->expanded);
    EXPECT_EQ(WallViewCell::rowHeightForPost(*p, false), 200);
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->showFullButton->isHidden());
    EXPECT_EQ(cell->messageLabel->frame().height(), 120);
}

TEST_F(WallCells, SignerStartsWhereTheAttachmentsEnd) {
    auto p = post(160);
    p->signer_id = TamorValue(7);
    p->attachHeight = 50;
    auto cell = laidOut(p);
    const double y2 = 26 + 36 + 7;
    EXPECT_EQ(cell->attachView->frame(), (ui::Rect{57, y2, 320 - 57, 50}));
    EXPECT_EQ(cell->authorImage->frame(), (ui::Rect{57, y2 + 50 + 2 - 1, 13, 14}));
    EXPECT_EQ(cell->authorButton->frame(), (ui::Rect{75, y2 + 50 + 2 - 2, 320 - 84, 15}));
    EXPECT_EQ(cell->authorButton->titleForState(ui::ControlStateNormal).value_or(""), "Vera Lind");

    p->attachHeight = 0;
    cell = laidOut(p);
    EXPECT_EQ(cell->authorImage->frame().y(), y2 + 2 - 1);
}

TEST_F(WallCells, CountersFollowTheTimeAlongTheBottomEdge) {
    auto p = post(100);
    auto cell = laidOut(p);
    EXPECT_TRUE(cell->likeImage->isHidden());
    EXPECT_TRUE(cell->commentImage->isHidden());

    // Comments only, and commenting allowed: the comment icon takes the like icon's place.
    p->comments->count = TamorValue(3);
    p->comments->can_post = TamorValue(1);
    cell = laidOut(p);
    const double timeEnd = 57 + std::ceil(ui::text::lineWidth(cell->timeLabel->text(), cell->timeLabel->font())) + 16;
    EXPECT_TRUE(cell->likeImage->isHidden());
    EXPECT_FALSE(cell->commentImage->isHidden());
    EXPECT_EQ(cell->commentImage->frame(), (ui::Rect{timeEnd, 100 - 19, 13, 12}));
    EXPECT_EQ(cell->commentLabel->text(), "3");

    // With likes the comment counter moves past the like number; commenting closed hides it.
    p->likes->count = TamorValue(12);
    cell = laidOut(p);
    const double likeWidth = std::ceil(ui::text::lineWidth("12", cell->likeLabel->font()));
    EXPECT_EQ(cell->likeImage->frame().x(), timeEnd);
    EXPECT_EQ(cell->likeLabel->frame().x(), timeEnd + 17);
    EXPECT_EQ(cell->commentImage->frame().x(), timeEnd + likeWidth + 31);
    EXPECT_EQ(cell->likeLabel->frame().y(), 100 - 25);
    p->comments->can_post = TamorValue(0);
    cell = laidOut(p);
    EXPECT_FALSE(cell->likeImage->isHidden());
    EXPECT_TRUE(cell->commentImage->isHidden());
}

TEST_F(WallCells, ContentSpansTheLongSideInPhoneLandscapeAndStays480OnTheTablet) {
    core::DeviceProfile phone = core::DeviceProfile::phone();
    phone.orientation = core::Orientation::LandscapeLeft;
    phone.screenHeight = 568;
    core::Device::configure(phone);
    EXPECT_EQ(WallViewCell::contentWidth(), 568);
    core::DeviceProfile tablet = core::DeviceProfile::tablet();
    tablet.orientation = core::Orientation::LandscapeLeft;
    core::Device::configure(tablet);
    EXPECT_EQ(WallViewCell::contentWidth(), 480);
}

TEST_F(WallCells, CommentLikeCounterStaysFlushRightAndAttachmentsFollowTheText) {
    auto c = std::make_shared<TamorComment>();
    c->date = TamorValue(at(2025, 6, 15, 15, 30));
    c->sizeText = sized(0, 0);
    c->likes = std::make_shared<TamorLikes>();
    c->likes->count = TamorValue(1000);
    c->attachHeight = 60;
    auto cell = CommentsViewCell::create();
    cell->setFrame({0, 0, 320, 95});
    cell->setComment(c);
    cell->layoutIfNeeded();
    const double w = std::ceil(ui::text::lineWidth("1000", cell->likeLabel->font()));
    EXPECT_EQ(cell->likeImage->frame(), (ui::Rect{320 - w - 27, 95 - 19, 13, 12}));
    EXPECT_EQ(cell->likeLabel->frame(), (ui::Rect{320 - w - 10, 95 - 24, w, 21}));
    EXPECT_EQ(cell->likeTouchView->frame(), (ui::Rect{320 - w - 27, 95 - 24 - 5, w + 17, 26}));
    EXPECT_EQ(cell->attachView->frame(), (ui::Rect{57, 31, 320 - 57, 60}));

    c->likes->count = TamorValue(0);
    cell->setComment(c);
    EXPECT_TRUE(cell->likeImage->isHidden());
}

TEST_F(WallCells, ReplyLineNamesTheAnsweredMemberInTheReadersCase) {
    auto c = std::make_shared<TamorComment>();
    c->date = TamorValue(at(2025, 6, 15, 15, 59, 30));
    const double now = core::Clock::now();
    struct Case {
        std::int64_t replyTo;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {7, "en", "now to Vera"},
        {7, "ru", "сейчас для Vere"},  // the dative form
        {99, "en", "now"},             // not in the cache
        {-40, "en", "now"},            // a community
    };
    for (const Case& k : cases) {
        core::Strings::setPreferredLanguage(k.language);
        c->reply_to_uid = TamorValue(k.replyTo);
        EXPECT_EQ(CommentsViewCell::timeLine(*c, now), k.expected) << k.replyTo << " " << k.language;
    }
}
