#include <gtest/gtest.h>
#include <png.h>

#include "SDK/transport/TamorImageRequestOperation.h"
#include "platform/gfx/Image.h"
#include "platform/core/RunLoop.h"
#include "tests/platform/net/LoopbackServer.h"

namespace {

std::string pngBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b, a});
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The smallest GIF: one transparent-free pixel of palette colour 1 (white).
const std::string kGif1x1("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4c\x01\x00;",
                          35);

}  // namespace

TEST(TamorImage, DecodesPNGAndGIFPremultipliedAndRejectsOtherBytes) {
    auto png = TamorImage::imageWithData(pngBytes(3, 2, 255, 0, 0, 128));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    EXPECT_EQ(png->scale, 1.0);
    EXPECT_EQ(png->pixels[0], 0x80800000u);  // half-transparent red, premultiplied
    auto gif = TamorImage::imageWithData(kGif1x1);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 1);
    EXPECT_EQ(gif->pixels[0], 0xFFFFFFFFu);
    EXPECT_FALSE(TamorImage::imageWithData("\x89PNG but broken"));
    EXPECT_FALSE(TamorImage::imageWithData("\xFF\xD8 broken JPEG"));
    EXPECT_FALSE(TamorImage::imageWithData("plain text"));
}

TEST(TamorImage, JPEGDecodesAtTheSmallestScaleThatCoversWhatIsNeeded) {
    struct Case {
        int width, height, minWidth, minHeight, denom;
    };
    const Case cases[] = {
        {1280, 960, 150, 150, 4},   // 320 x 240; an eighth would be 160 x 120
        {1280, 960, 116, 92, 8},    // an album cover of 58 x 46 at scale 2
        {1280, 960, 1280, 960, 1},  // the whole photo
        {1280, 960, 641, 10, 1},
        {1281, 961, 161, 121, 8},   // scaled sides round up
        {100, 100, 0, 0, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TamorImage::scaleDenominatorFitting(c.width, c.height, c.minWidth, c.minHeight), c.denom)
            << c.width << "x" << c.height << " for " << c.minWidth << "x" << c.minHeight;

    const std::string jpeg = gfx::Image::blank({1280, 960}).encodeJPEG(0.8);
    auto tile = TamorImage::imageWithDataFitting(jpeg, 150, 150);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->width, 320);
    EXPECT_EQ(tile->height, 240);
    EXPECT_EQ(tile->pixels.size(), 320u * 240u);
    EXPECT_EQ(tile->pixels[0] >> 24, 0xFFu);
    auto whole = TamorImage::imageWithData(jpeg);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 1280);
    // Other formats come whole; broken bytes come as nothing.
    auto png = TamorImage::imageWithDataFitting(pngBytes(3, 2, 255, 0, 0, 128), 1, 1);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3);
    EXPECT_FALSE(TamorImage::imageWithDataFitting("\xFF\xD8 broken JPEG", 10, 10));
}

TEST(ImageRequestOperation, ProcessedImageReachesTheCallerAndUndecodableBodyIsSuccessWithoutImage) {
    testsupport::LoopbackServer server;
    std::string png = pngBytes(4, 4, 0, 0, 255, 255);
    server.http.Get("/ok.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    server.http.Get("/bad.png", [](const httplib::Request&, httplib::Response& res) { res.set_content("not an image", "image/png"); });
    server.start();

    // With a processing block: it runs off the main thread and the caller sees only its result.
    std::optional<TamorImagePtr> seen;
    bool processedOffMain = false;
    auto op = TamorImageRequestOperation::imageRequestOperationWithRequestImageProcessingBlockSuccessFailure(
        net::Request(server.url("/ok.png")),
        [&](const TamorImagePtr& image, const std::string& body) {
            processedOffMain = !core::RunLoop::isMainThread();
            EXPECT_EQ(body, png);
            auto processed = std::make_shared<TamorImage>(*image);
            processed->width = 99;
            return processed;
        },
        [&](const auto&, const auto&, const TamorImagePtr& image) { seen = image; },
        [&](const auto&, const auto&, const net::Error& e) { ADD_FAILURE() << e.description(); });
    op->start();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return seen.has_value(); }, 10));
    ASSERT_TRUE(*seen);
    EXPECT_EQ((*seen)->width, 99);
    EXPECT_TRUE(processedOffMain);

    seen.reset();
    auto bad = TamorImageRequestOperation::imageRequestOperationWithRequestImageProcessingBlockSuccessFailure(
        net::Request(server.url("/bad.png")), nullptr, [&](const auto&, const auto&, const TamorImagePtr& image) { seen = image; },
        [&](const auto&, const auto&, const net::Error& e) { ADD_FAILURE() << e.description(); });
    bad->start();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return seen.has_value(); }, 10));
    EXPECT_FALSE(*seen);
}

TEST(ImageRequestOperation, CanProcessImageExtensions) {
    EXPECT_TRUE(TamorImageRequestOperation::canProcessRequest(net::Request("http://h/a/b.JPG?x=1")));
    EXPECT_TRUE(TamorImageRequestOperation::canProcessRequest(net::Request("file:///tmp/x.cur")));
    EXPECT_FALSE(TamorImageRequestOperation::canProcessRequest(net::Request("http://h/a/b.json")));
}
