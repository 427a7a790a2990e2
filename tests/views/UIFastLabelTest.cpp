#include <gtest/gtest.h>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "views/UIFastLabel.h"

namespace {

struct Recorder : UIFastLabelDelegate {
    std::vector<std::string> urls;
    void fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) override {
        urls.push_back(link.url);
    }
};

class FastLabel : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().setManualClock(true);
        text = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(
            "Look at tamor.ru/photo today, it is new", gfx::Font("Helvetica", 14));
        ASSERT_TRUE(text);
        ASSERT_EQ(text->mutableLinks.size(), 1u);
        UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
            text, 300, 460, false);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        label = std::make_shared<UIFastLabel>(ui::Rect{10, 10, 300, text->drawSizePortrait.height});
        label->setAttrString(text);
        label->setDelegate(delegate);
        window->addSubview(label);
        // A point (in the window) over the middle of the link.
        for (double x = 0; x < 300 && !linkPoint.x; x += 1)
            if (label->linkAtPoint({x, text->drawSizePortrait.height / 2})) linkPoint = {x + 10 + 20, 10 + text->drawSizePortrait.height / 2};
        ASSERT_TRUE(label->linkAtPoint(label->convertPointFromView(linkPoint, nullptr)));
    }
    void TearDown() override { ui::Application::sharedApplication().resetForTesting(); }

    gfx::Color colorAt(std::size_t index) const { return *text->attrString.attributesAt(index).color; }

    FastAttributedStringPtr text;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<UIFastLabel> label;
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    ui::Point linkPoint;
};

}  // namespace

TEST_F(FastLabel, ATapMayMoveTenPointsAndStillSelectTheLink) {
    const std::size_t linkStart = text->mutableLinks[0].range.location;
    struct Case {
        ui::Point moved;
        bool selects;
    };
    const Case cases[] = {{{6, 8}, true}, {{0, -10}, true}, {{0, 10.5}, false}, {{7.5, -7.5}, false}};
    int expected = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.moved.y);
        window->touchDown(1, linkPoint);
        EXPECT_EQ(colorAt(linkStart), UIFastLabelLayout::touchedLinkColor());
        EXPECT_TRUE(label->clickResult());
        window->touchUp(1, {linkPoint.x + c.moved.x, linkPoint.y + c.moved.y});
        expected += c.selects;
        EXPECT_EQ(delegate->urls.size(), static_cast<std::size_t>(expected));
        EXPECT_EQ(colorAt(linkStart), UIFastLabelLayout::linkColor());
        EXPECT_FALSE(label->clickResult());
        core::RunLoop::main().advance(1);
    }
    EXPECT_EQ(delegate->urls[0], text->mutableLinks[0].url);

    // A cancelled touch only restores the colour.
    window->touchDown(1, linkPoint);
    window->touchCancel(1);
    EXPECT_EQ(delegate->urls.size(), 2u);
    EXPECT_EQ(colorAt(linkStart), UIFastLabelLayout::linkColor());
}

TEST_F(FastLabel, ClaimsTouchesOnLinksOnlyUnlessAskedOtherwise) {
    ui::Point plain = label->convertPointFromView({12, linkPoint.y}, nullptr);  // on "Look"
    ui::Point link = label->convertPointFromView(linkPoint, nullptr);
    EXPECT_EQ(label->hitTest(link, nullptr), label);
    EXPECT_EQ(label->hitTest(plain, nullptr), nullptr);
    EXPECT_EQ(label->characterIndexAtPoint({-1, 2}), UIFastLabel::NotFound);
    EXPECT_EQ(label->characterIndexAtPoint({2, text->drawSizePortrait.height + 5}), UIFastLabel::NotFound);
    label->setIgnoreGestures(true);
    EXPECT_EQ(label->hitTest(plain, nullptr), label);
    EXPECT_EQ(label->hitTest({500, 500}, nullptr), nullptr);
    label->setIgnoreGestures(false);
    label->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    EXPECT_EQ(label->hitTest({500, 500}, nullptr), label);  // with recognisers, anywhere
}

TEST_F(FastLabel, RecolouringForSelectedRowsAndBubbles) {
    const std::size_t linkStart = text->mutableLinks[0].range.location;
    label->setHighlightedTable(true);
    EXPECT_EQ(colorAt(0), gfx::Color::white());
    EXPECT_EQ(colorAt(linkStart), gfx::Color::white());
    label->setHighlightedTable(false);
    EXPECT_EQ(colorAt(0), gfx::Color::black());
    EXPECT_EQ(colorAt(linkStart), UIFastLabelLayout::linkColor());
    label->setTextColorWithLinks(gfx::Color::white(), false);
    EXPECT_EQ(colorAt(linkStart), gfx::Color::white());
    label->setTextColorWithLinks(gfx::Color::black(), true);
    EXPECT_EQ(colorAt(0), gfx::Color::black());
    EXPECT_EQ(colorAt(linkStart), UIFastLabelLayout::linkColor());
}

TEST(FastLabelCut, TouchedLinkIsPaintedInTheCutLineToo) {
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word ";
    words += "tamor.ru/x";
    auto text = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(words, gfx::Font("Helvetica", 14));
    UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        text, 100, 100, true);
    ASSERT_TRUE(text->truncatedLinePortrait);
    // A custom link across the cut line's start paints only its part inside the line.
    auto cut = text->truncatedLinePortraitStart;
    FastAttributedStringCustomLink across{.url = "x", .range = {cut.location - 2, 4}};
    text->mutableLinks.insert(text->mutableLinks.begin(), across);
    auto label = std::make_shared<UIFastLabel>(ui::Rect{0, 0, 100, text->drawSizeTruncationPortrait.height});
    label->setAttrString(text);
    label->setHighlightedTable(false);
    EXPECT_EQ(*text->truncatedLinePortrait->attributesAt(0).color, UIFastLabelLayout::linkColor());
    EXPECT_EQ(*text->truncatedLinePortrait->attributesAt(2).color, gfx::Color::black());

    // Drawn cut, the ellipsis line sits at the bottom of the label.
    gfx::Context ctx(label->bounds().size, 1);
    label->renderInContext(ctx);
    gfx::Image img = ctx.makeImage();
    int inked = 0;
    for (int y = img.pixelHeight() - 8; y < img.pixelHeight(); ++y)
        for (int x = 0; x < img.pixelWidth(); ++x) inked += img.pixel(x, y).a > 0.5;
    EXPECT_GT(inked, 10);
}
