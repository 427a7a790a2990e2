#include <gtest/gtest.h>

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"

using namespace gfx;

TEST(Context, RoundedRectLeavesCornersEmptyAndScaleDoublesPixels) {
    Context ctx({20, 20}, 2);
    ctx.setFillColor(Color::black());
    ctx.beginPath();
    ctx.addRoundedRect({0, 0, 20, 20}, 8);
    ctx.fillPath();
    Image img = ctx.makeImage();
    ASSERT_EQ(img.pixelWidth(), 40);
    EXPECT_EQ(img.pixel(0, 0).a, 0);     // corner cut away
    EXPECT_EQ(img.pixel(39, 39).a, 0);
    EXPECT_EQ(img.pixel(20, 20).a, 1);   // centre filled
    EXPECT_EQ(img.pixel(0, 20).a, 1);    // edge middle filled
}

TEST(Context, ClipStateAndAlphaAreRestored) {
    Context ctx({10, 10});
    ctx.saveState();
    ctx.clipToRect({0, 0, 5, 10});
    ctx.setAlpha(0.5);
    ctx.setFillColor({1, 0, 0, 1});
    ctx.fillRect({0, 0, 10, 10});
    ctx.restoreState();
    Image img = ctx.makeImage();
    EXPECT_NEAR(img.pixel(2, 5).a, 0.5, 0.01);
    EXPECT_EQ(img.pixel(7, 5).a, 0);  // outside the clip

    ctx.fillRect({5, 0, 5, 10});  // after restore: full alpha, default black, no clip
    img = ctx.makeImage();
    EXPECT_EQ(img.pixel(7, 5), (Color{0, 0, 0, 1}));
    ctx.restoreState();  // unbalanced: ignored
    EXPECT_EQ(ctx.alpha(), 1);
}

TEST(Context, FlipPutsTheOriginAtTheBottomLeft) {
    Context ctx({10, 10});
    ctx.flip(10);
    EXPECT_EQ(ctx.transform().apply(Point{0, 0}), (Point{0, 10}));
    ctx.setFillColor(Color::black());
    ctx.fillRect({0, 0, 10, 2});  // the bottom two rows
    Image img = ctx.makeImage();
    EXPECT_EQ(img.pixel(5, 9).a, 1);
    EXPECT_EQ(img.pixel(5, 0).a, 0);
}

TEST(Context, DrawsTextInsideItsRectangle) {
    Context ctx({100, 40});
    ctx.drawText("Hello", {10, 10, 80, 20}, Font("Helvetica", 14), Color::black());
    Image img = ctx.makeImage();
    int inked = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            bool ink = img.pixel(x, y).a > 0.1;
            bool in = x >= 10 && x < 90 && y >= 10 && y < 30;
            inked += ink && in;
            outside += ink && !in;
        }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}
