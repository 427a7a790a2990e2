#include <gtest/gtest.h>

#include "SDK/model/TamorPost.h"
#include "tests/views/AttachmentFakes.h"
#include "views/MediaView.h"
#include "views/MessageView.h"
#include "views/PageView.h"
#include "views/VideoViewMy.h"

namespace {

using AttachmentViews = WithAttachmentFakes;

TEST_F(AttachmentViews, VideoDurationTextAndPlacement) {
    const std::pair<int, const char*> cases[] = {
        {0, "0:00"}, {125, "2:05"}, {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
    auto video = VideoViewMy::create({0, 0, 100, 80});
    for (auto [seconds, text] : cases) {
        video->setDuration(seconds);
        EXPECT_EQ(video->timeLabel()->text(), text) << seconds;
        // Sized to its text in the bottom right corner.
        ui::Rect f = video->timeLabel()->frame();
        EXPECT_GT(f.width(), 0);
        EXPECT_DOUBLE_EQ(f.x() + f.width(), 100);
        EXPECT_DOUBLE_EQ(f.y() + f.height(), 80);
    }
}

TEST_F(AttachmentViews, VideoPlayOpensTheVideoWithItsKey) {
    auto video = VideoViewMy::create({0, 0, 100, 80});
    auto v = std::make_shared<TamorVideo>();
    v->owner_id = -20;
    v->vid = 7;
    v->access_key = "k1";
    video->setV(v);
    video->playButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(engine->calls, std::vector<std::string>{"video -20_7 k1"});
    EXPECT_EQ(engine->from.get(), video.get());
}

TEST_F(AttachmentViews, PageRowTapOpensTheFirstTargetSet) {
    struct Case {
        bool post;
        TamorValue nid, pid, url;
        const char* expected;
    };
    const Case cases[] = {
        {true, 5, 6, "http://a.b", "post"},
        {false, 5, 6, {}, "note 5 -9"},
        {false, {}, 6, {}, "page 6 -9 Rules"},
        {false, {}, {}, "http://a.b/x", "link http://a.b/x 32"},
        {false, {}, {}, {}, "link  32"},
    };
    auto page = PageView::create({0, 0, 200, 48});
    for (const auto& c : cases) {
        engine->calls.clear();
        page->clean();
        if (c.post) page->wallPost = std::make_shared<TamorPost>();
        page->nid = c.nid;
        page->pid = c.pid;
        page->url = c.url;
        page->gid = -9;
        page->title = "Rules";
        page->linkButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_EQ(engine->calls, std::vector<std::string>{c.expected});
        EXPECT_EQ(engine->from.get(), page.get());
    }
}

TEST_F(AttachmentViews, PageRowSelectionChangesColoursOnly) {
    auto page = PageView::create({0, 0, 200, 48});
    page->linkButton()->setTitleForState("Rules", ui::ControlStateNormal);
    page->setHighlightedTable(true);
    EXPECT_TRUE(page->pageLabel()->isHighlighted());
    EXPECT_EQ(page->linkButton()->titleColorForState(ui::ControlStateNormal), gfx::Color::white());
    page->setHighlightedTable(false);
    EXPECT_FALSE(page->pageLabel()->isHighlighted());
    EXPECT_EQ(page->linkButton()->titleColorForState(ui::ControlStateNormal), PageView::kLinkColor);
    EXPECT_EQ(page->linkButton()->currentTitle(), "Rules");
}

TEST_F(AttachmentViews, DocumentWithoutPreviewTurnsBlueWhilePressedAndWhiteWhileSelected) {
    auto doc = MediaView::create();
    doc->imageLabel()->setHidden(true);  // no preview
    doc->setHighlighted(true);
    EXPECT_EQ(doc->label()->highlightedTextColor(), MediaView::kPressedNameColor);
    EXPECT_TRUE(doc->label()->isHighlighted());
    doc->setHighlighted(false);

    doc->setHighlightedTable(true);
    EXPECT_EQ(doc->label()->highlightedTextColor(), gfx::Color::white());
    EXPECT_TRUE(doc->image()->isHighlighted());
    doc->setHighlightedTable(false);
    // The touch highlight sets its colour again each time.
    doc->setHighlighted(true);
    EXPECT_EQ(doc->label()->highlightedTextColor(), MediaView::kPressedNameColor);

    // With a preview the name stays white on its backdrop.
    auto preview = MediaView::create();
    preview->setHighlighted(true);
    EXPECT_EQ(preview->label()->highlightedTextColor(), gfx::Color::white());
}

TEST_F(AttachmentViews, ForwardedMessageSideBarFollowsItsHeightAndTapsGoToTheEngine) {
    auto message = MessageView::create({0, 0, 200, 50});
    EXPECT_EQ(message->sideBar()->frame(), (ui::Rect{0, 0, 12, 46}));
    message->setFrame({0, 0, 200, 120});
    EXPECT_DOUBLE_EQ(message->sideBar()->frame().height(), 116);

    message->avatarImage()->setTag(42);
    message->tap();
    FastAttributedStringCustomLink link{.url = "id5"};
    message->fastLabelDidSelectLink(*message->textLabel(), link);
    EXPECT_EQ(engine->calls, (std::vector<std::string>{"user 42", "link id5 32"}));
    EXPECT_EQ(engine->from.get(), message.get());
}

TEST_F(AttachmentViews, ImageVeilFollowsTheImageView) {
    ImageViewMy image({5, 6, 30, 40});
    EXPECT_EQ(image.placeholderView()->frame(), (ui::Rect{5, 6, 30, 40}));
    image.setFrame({1, 2, 3, 4});
    image.layoutSubviews();
    EXPECT_EQ(image.placeholderView()->frame(), (ui::Rect{1, 2, 3, 4}));
    EXPECT_TRUE(image.isUserInteractionEnabled());
}

}  // namespace
