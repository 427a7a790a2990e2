// The tour's picture comparison: equal frames pass, a frame moved by a few pixels fails with
// its difference drawn, scattered noise within the tolerance passes, other sizes fail.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "tests/support/TestSupport.h"
#include "tests/tour/PictureCompare.h"

namespace {

// Something like a screen: a bar, rows of text and separators.
gfx::Image frame(double dx = 0, double dy = 0, gfx::Size size = {320, 480}) {
    gfx::Context c(size, 1);
    c.setFillColor(gfx::Color::white());
    c.fillRect({0, 0, size.width, size.height});
    c.translate(dx, dy);
    c.setFillColor(gfx::Color::rgb255(60, 90, 140));
    c.fillRect({0, 0, size.width, 44});
    for (int i = 0; i < 8; ++i) {
        const double y = 60 + i * 50.0;
        c.drawText("Row " + std::to_string(i) + ": a line of text", {12, y, 296, 24}, gfx::Font::systemFont(15),
                   gfx::Color::black());
        c.setFillColor(gfx::Color::rgb255(200, 200, 200));
        c.fillRect({0, y + 40, size.width, 1});
    }
    return c.makeImage();
}

// A copy with `count` pixels set to magenta, spread over the picture.
gfx::Image withNoise(const gfx::Image& image, int count) {
    gfx::Context c(image.size(), 1);
    c.drawImage(image, gfx::Point{0, 0});
    c.setFillColor(gfx::Color::rgb255(255, 0, 255));
    for (int i = 0; i < count; ++i) c.fillRect({static_cast<double>((i * 37) % 320), static_cast<double>((i * 91) % 480), 1, 1});
    return c.makeImage();
}

int redPixels(const gfx::Image& image) {
    int n = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            auto p = image.pixel(x, y);
            if (p.r > 0.99 && p.g < 0.01 && p.b < 0.01) ++n;
        }
    return n;
}

TEST(PictureCompare, SameFramePassesShiftedFrameFails) {
    const gfx::Image reference = frame();
    EXPECT_TRUE(tourtest::comparePictures(frame(), reference).same);

    struct Case {
        double dx, dy;
    };
    for (auto [dx, dy] : {Case{2, 0}, Case{0, 1}, Case{-3, 2}}) {
        auto c = tourtest::comparePictures(frame(dx, dy), reference);
        EXPECT_FALSE(c.same) << dx << "," << dy;
        EXPECT_NE(c.reason.find("pixels differ"), std::string::npos);
        EXPECT_GT(redPixels(tourtest::differencePicture(frame(dx, dy), reference)), 100);
    }
}

TEST(PictureCompare, ScatteredNoiseWithinTheShareStillPasses) {
    const gfx::Image reference = frame();
    EXPECT_TRUE(tourtest::comparePictures(withNoise(reference, 100), reference).same);  // 0.07 %
    EXPECT_FALSE(tourtest::comparePictures(withNoise(reference, 400), reference).same);
}

TEST(PictureCompare, OtherSizeOrMissingPictureFails) {
    auto c = tourtest::comparePictures(frame(0, 0, {480, 320}), frame());
    EXPECT_FALSE(c.same);
    EXPECT_NE(c.reason.find("sizes differ"), std::string::npos);
    EXPECT_FALSE(tourtest::comparePictures(gfx::Image(), frame()).same);
}

TEST(PictureCompare, DifferenceIsWrittenAsAPng) {
    testsupport::TempDir dir;
    const auto path = (dir.path() / "root-phone-portrait-diff.png").string();
    std::string error;
    ASSERT_TRUE(tourtest::differencePicture(frame(2, 0), frame()).writePNG(path, &error)) << error;
    auto back = gfx::Image::fromFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixelWidth(), 320);
    EXPECT_GT(redPixels(*back), 100);
}

}  // namespace
