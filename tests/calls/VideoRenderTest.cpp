// The video view: aspect fit, the one-frame queue, redraws of the last texture, and the colour
// that reaches the pixels, drawn off screen and read back.
#include <gtest/gtest.h>

#include <memory>

#include "calls/CallNotifications.h"
#include "calls/VideoRender.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Screen.h"

namespace {

// A picture of one colour given as video-range Y, U, V.
std::shared_ptr<CallVideoFrame> solid(int w, int h, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    auto f = std::make_shared<CallVideoFrame>();
    f->width = w;
    f->height = h;
    f->data.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < f->data.size(); i += 4) {
        f->data[i] = y;
        f->data[i + 1] = u;
        f->data[i + 2] = v;
        f->data[i + 3] = 255;
    }
    return f;
}

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

}  // namespace

TEST(VideoRenderTest, FitsTheFrameWithItsAspectKept) {
    struct Case {
        int w, h;
        gfx::Size view;
        gfx::Size fitted;
    };
    for (const Case& c : {Case{288, 352, {320, 312}, {255, 312}}, Case{352, 288, {320, 312}, {320, 261}},
                          Case{320, 312, {320, 312}, {320, 312}}, Case{0, 352, {320, 312}, {0, 0}}}) {
        EXPECT_EQ(VideoRender::fitFrame(c.w, c.h, c.view), c.fitted) << c.w << "x" << c.h;
    }
    const auto m = VideoRender::projection(640, 480);
    EXPECT_FLOAT_EQ(m[0], 2.f / 640);
    EXPECT_FLOAT_EQ(m[5], -2.f / 480);
    EXPECT_FLOAT_EQ(m[12], -1);
    EXPECT_FLOAT_EQ(m[13], 1);
    EXPECT_FLOAT_EQ(m[15], 1);
}

class VideoRenderGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = VideoRender::initWithFrame({0, 118, 320, 312});
        if (!view) GTEST_SKIP() << "no OpenGL ES 2 on this machine";
    }
    std::shared_ptr<VideoRender> view;
};

TEST_F(VideoRenderGlTest, DrawsOnlyTheNewestFrameCentredAndInColour) {
    const double scale = ui::Screen::mainScreen().scale();
    ASSERT_EQ(view->backingWidth(), static_cast<int>(320 * scale));
    auto& center = core::NotificationCenter::defaultCenter();
    // Three frames between two ticks: red, green, then blue; only blue is drawn.
    center.post(callnotes::kCallReceivedFrame, solid(288, 352, 82, 90, 240));
    center.post(callnotes::kCallReceivedFrame, solid(288, 352, 145, 54, 34));
    center.post(callnotes::kCallReceivedFrame, solid(288, 352, 41, 240, 110));
    view->RenderThreadProc();
    EXPECT_EQ(view->texturesCreated(), 1);
    EXPECT_EQ(view->frameWidth(), 255);
    EXPECT_EQ(view->frameHeight(), 312);

    const auto px = view->readPixels();
    const int w = view->backingWidth();
    const Rgb mid = pixelAt(px, w, w / 2, view->backingHeight() / 2);
    EXPECT_LT(mid.r, 40);
    EXPECT_LT(mid.g, 40);
    EXPECT_GT(mid.b, 200);
    // 32.5 points of nothing each side.
    const Rgb left = pixelAt(px, w, static_cast<int>(30 * scale), view->backingHeight() / 2);
    EXPECT_EQ(left.r + left.g + left.b, 0);
    const Rgb inside = pixelAt(px, w, static_cast<int>(34 * scale), view->backingHeight() / 2);
    EXPECT_GT(inside.b, 200);
}

TEST_F(VideoRenderGlTest, RedrawsTheLastTextureUntilANewFrameComes) {
    core::NotificationCenter::defaultCenter().post(callnotes::kCallReceivedFrame, solid(16, 16, 145, 54, 34));
    view->RenderThreadProc();
    view->stopRender();
    EXPECT_FALSE(view->isRenderStarted());
    view->startRender();
    EXPECT_TRUE(view->isRenderStarted());
    core::RunLoop::main().runUntil([&] { return view->picturesDrawn() >= 4; }, 5);
    view->stopRender();
    EXPECT_GE(view->picturesDrawn(), 4);
    EXPECT_EQ(view->texturesCreated(), 1);
    const auto px = view->readPixels();
    const Rgb mid = pixelAt(px, view->backingWidth(), view->backingWidth() / 2, view->backingHeight() / 2);
    EXPECT_GT(mid.g, 200);
    EXPECT_LT(mid.r, 40);
}

TEST(VideoRenderEmptyTest, AViewWithoutSizeDrawsNothing) {
    auto view = VideoRender::initWithFrame({0, 0, 0, 0});
    // Either GL refuses an empty framebuffer (no view) or the view draws nothing.
    if (!view) return;
    view->RenderThreadProc();
    EXPECT_EQ(view->picturesDrawn(), 0);
}
