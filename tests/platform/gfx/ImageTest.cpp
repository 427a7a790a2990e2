#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Device.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "tests/support/TestSupport.h"

using namespace gfx;

namespace {

// Left half red, right half blue, a transparent bottom-right pixel.
Image sample() {
    Context ctx({4, 2});
    ctx.setFillColor({1, 0, 0, 1});
    ctx.fillRect({0, 0, 2, 2});
    ctx.setFillColor({0, 0, 1, 1});
    ctx.fillRect({2, 0, 2, 2});
    ctx.clearRect({3, 1, 1, 1});
    return ctx.makeImage();
}

void expectColor(const Color& got, const Color& want, double tolerance = 0.02) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

}  // namespace

TEST(Image, PngRoundTripKeepsPixelsAndTransparency) {
    Image img = sample();
    std::string error;
    std::string png = img.encodePNG(&error);
    ASSERT_FALSE(png.empty()) << error;
    auto back = Image::decode(png, 2, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixelWidth(), 4);
    EXPECT_EQ(back->size(), (Size{2, 1}));  // scale 2: half the pixels in points
    EXPECT_EQ(back->differenceFrom(img), 0);
    expectColor(back->pixel(3, 1), Color::clear());
}

TEST(Image, JpegRoundTripIsCloseAndOpaque) {
    Context ctx({16, 16});
    ctx.setFillColor({0.2, 0.6, 0.4, 1});
    ctx.fillRect({0, 0, 16, 16});
    std::string error;
    std::string jpeg = ctx.makeImage().encodeJPEG(0.9, &error);
    ASSERT_FALSE(jpeg.empty()) << error;
    auto back = Image::decode(jpeg, 1, &error);
    ASSERT_TRUE(back) << error;
    expectColor(back->pixel(8, 8), {0.2, 0.6, 0.4, 1});
}

TEST(Image, BadInputIsAnErrorNotACrash) {
    std::string png = sample().encodePNG();
    std::string jpeg = sample().encodeJPEG(0.5);
    std::string hugePng = png;
    hugePng[16] = 0x7F;  // IHDR width beyond any sane bound
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "hello, not an image"},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"truncated jpeg", jpeg.substr(0, 40)},
        {"huge png", hugePng},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Image::decode(c.bytes, 1, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(Image::fromFile("/nonexistent/x.png", &error));
    EXPECT_NE(error.find("/nonexistent/x.png"), std::string::npos);
    EXPECT_TRUE(Image().encodePNG().empty());
}

TEST(Image, StretchableCapsKeepCornersAndStretchTheMiddle) {
    // 3x3: a black frame around a white centre; drawn at 9x9, the frame stays 1 pixel wide.
    Context src({3, 3});
    src.setFillColor(Color::black());
    src.fillRect({0, 0, 3, 3});
    src.setFillColor(Color::white());
    src.fillRect({1, 1, 1, 1});
    Image capped = src.makeImage().stretchable(1, 1);
    EXPECT_EQ(capped.capInsets(), (EdgeInsets{1, 1, 1, 1}));

    Context dst({9, 9});
    dst.drawImage(capped, {0, 0, 9, 9});
    Image out = dst.makeImage();
    expectColor(out.pixel(0, 4), Color::black());
    expectColor(out.pixel(4, 0), Color::black());
    expectColor(out.pixel(8, 8), Color::black());
    expectColor(out.pixel(1, 1), Color::white());
    expectColor(out.pixel(7, 4), Color::white());
}

TEST(Image, ScaledCopyHasTheNewSize) {
    Image small = sample().scaledToSize({8, 4}, 2);
    EXPECT_EQ(small.pixelWidth(), 16);
    EXPECT_EQ(small.size(), (Size{8, 4}));
    expectColor(small.pixel(2, 4), {1, 0, 0, 1});
}

TEST(Image, NamedImagesPreferTheScreensScaleAndFallBackToAPlaceholder) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "images");
    ASSERT_TRUE(sample().writePNG((dir.path() / "images/dot.png").string()));
    ASSERT_TRUE(sample().scaledToSize({4, 2}, 2).writePNG((dir.path() / "images/dot@2x.png").string()));
    std::ofstream(dir.path() / "images/placeholders.json") << R"({"bubble": [30, 20]})";
    setenv("TAMOR_RESOURCES_DIR", dir.str().c_str(), 1);
    auto restore = core::Device::profile();

    core::DeviceProfile p = *restore;
    p.scale = 2;
    core::Device::configure(p);
    Image two = Image::named("dot");
    EXPECT_EQ(two.scale(), 2);
    EXPECT_EQ(two.size(), (Size{4, 2}));

    p.scale = 1;
    core::Device::configure(p);
    Image one = Image::named("dot.png");
    EXPECT_EQ(one.scale(), 1);
    EXPECT_EQ(one.size(), (Size{4, 2}));

    Image missing = Image::named("bubble");
    EXPECT_EQ(missing.size(), (Size{30, 20}));
    EXPECT_GT(missing.pixel(5, 5).a, 0.9);  // visible, not transparent
    EXPECT_EQ(Image::named("nothing-listed").size(), (Size{44, 44}));

    core::Device::configure(*restore);
    unsetenv("TAMOR_RESOURCES_DIR");
}
