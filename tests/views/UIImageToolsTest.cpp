#include <gtest/gtest.h>

#include "platform/gfx/Context.h"
#include "views/UIImageTools.h"

namespace {

// Columns x < 50 green, 50..149 red, 150.. blue: shows which part of the source lands where.
gfx::Image bandedImage(double width, double height) {
    gfx::Context c({width, height}, 1);
    c.setFillColor(gfx::Color{0, 1, 0, 1});
    c.fillRect({0, 0, width / 4, height});
    c.setFillColor(gfx::Color{1, 0, 0, 1});
    c.fillRect({width / 4, 0, width / 2, height});
    c.setFillColor(gfx::Color{0, 0, 1, 1});
    c.fillRect({width * 3 / 4, 0, width / 4, height});
    return c.makeImage();
}

bool near(const gfx::Color& c, double r, double g, double b, double a = 1) {
    auto close = [](double x, double y) { return std::abs(x - y) < 0.02; };
    return close(c.r, r) && close(c.g, g) && close(c.b, b) && close(c.a, a);
}

}  // namespace

TEST(UIImageTools, ResultSizePerFilter) {
    struct Case {
        std::optional<std::string> filter;
        int width, height;
    };
    // Source 200 x 100 pixels, screen scale 2.
    const Case cases[] = {
        {std::nullopt, 200, 100},        // a copy at the source size
        {"", 200, 100},                  // square corners, source size
        {"4", 200, 100},                 // radius only
        {"6_80", 200, 100},              // a lone width is ignored
        {"13_26_26", 52, 52},            // stretched
        {"4_40_41_aspfill", 80, 82},     // filled
        {"4_10_12_aspfill_x", 20, 24},   // five parts: stretched
        {"4_80_60_fill", 160, 120},      // not "aspfill": stretched
        {"x_58_46_aspfill", 116, 92},    // a radius that is no number reads as 0
        {"4_24.9_10.7", 49, 21},         // pixels truncated
    };
    gfx::Image source = bandedImage(200, 100);
    for (const auto& c : cases) {
        gfx::Image out = UIImageTools::decodedImageWithImageAndFilter(source, c.filter, 2);
        ASSERT_FALSE(out.isNull()) << c.filter.value_or("(none)");
        EXPECT_EQ(out.pixelWidth(), c.width) << c.filter.value_or("(none)");
        EXPECT_EQ(out.pixelHeight(), c.height) << c.filter.value_or("(none)");
        EXPECT_EQ(out.scale(), 1);
    }
    // Sizes that cannot be drawn give nothing, never a crash.
    for (const char* bad : {"4_0_10", "4_-5_10", "4_99999_10", "4_nan_10"})
        EXPECT_TRUE(UIImageTools::decodedImageWithImageAndFilter(source, bad, 2).isNull()) << bad;
    EXPECT_TRUE(UIImageTools::decodedImageWithImageAndFilter(gfx::Image(), "4", 2).isNull());
}

TEST(UIImageTools, AspectFillCentresTheCoverAndRoundsTheCorners) {
    // 200 x 100 into 49 x 49 points at scale 2: 98 x 98 pixels, the image drawn 196 x 98 from
    // x -49, so only the middle (red) half shows; corners of radius 20 pixels.
    gfx::Image source = bandedImage(200, 100);
    gfx::Image fill = UIImageTools::decodedImageWithImageAndFilter(source, "10_49_49_aspfill", 2);
    ASSERT_EQ(fill.pixelWidth(), 98);
    ASSERT_EQ(fill.pixelHeight(), 98);
    EXPECT_TRUE(near(fill.pixel(3, 49), 1, 0, 0));
    EXPECT_TRUE(near(fill.pixel(94, 49), 1, 0, 0));
    EXPECT_EQ(fill.pixel(0, 0).a, 0);
    EXPECT_EQ(fill.pixel(3, 3).a, 0);  // outside the radius-20 arc
    EXPECT_EQ(fill.pixel(94, 94).a, 0);
    EXPECT_TRUE(near(fill.pixel(8, 8), 1, 0, 0));  // inside it
    EXPECT_TRUE(near(fill.pixel(49, 0), 1, 0, 0));

    // The same size without "aspfill" squeezes the whole source in: green at the left.
    gfx::Image stretch = UIImageTools::decodedImageWithImageAndFilter(source, "0_49_49", 2);
    EXPECT_TRUE(near(stretch.pixel(0, 0), 0, 1, 0));  // radius 0: the corner is kept
    EXPECT_TRUE(near(stretch.pixel(97, 97), 0, 0, 1));

    // A radius with the source size; no filter keeps every pixel.
    gfx::Image rounded = UIImageTools::decodedImageWithImageAndFilter(source, "4_7", 2);
    EXPECT_EQ(rounded.pixel(0, 0).a, 0);
    EXPECT_TRUE(near(rounded.pixel(10, 10), 0, 1, 0));
    EXPECT_TRUE(near(UIImageTools::decodedImageWithImageAndFilter(source, std::nullopt, 2).pixel(0, 0), 0, 1, 0));
    EXPECT_TRUE(near(UIImageTools::decodedImageWithImageAndFilter(source, "", 2).pixel(0, 0), 0, 1, 0));
}

TEST(UIImageTools, DecodedAnswerBecomesAnImageWithItsPixels) {
    auto decoded = std::make_shared<TamorImage>();
    decoded->width = 2;
    decoded->height = 1;
    decoded->pixels = {0xFFFF0000u, 0x80000080u};  // opaque red, half-transparent blue (premultiplied)
    gfx::Image image = UIImageTools::imageWithDecoded(decoded);
    decoded.reset();  // the image keeps the pixels alive
    ASSERT_EQ(image.pixelWidth(), 2);
    EXPECT_TRUE(near(image.pixel(0, 0), 1, 0, 0));
    EXPECT_TRUE(near(image.pixel(1, 0), 0, 0, 1, 128 / 255.0));
    auto broken = std::make_shared<TamorImage>();
    broken->width = 3;
    broken->height = 3;  // no pixels
    EXPECT_TRUE(UIImageTools::imageWithDecoded(broken).isNull());
    EXPECT_TRUE(UIImageTools::imageWithDecoded(nullptr).isNull());
}
