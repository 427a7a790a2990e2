#include "calls/CameraPreviewView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

namespace {

std::uint8_t clampByte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

CameraPreviewView::CameraPreviewView(const gfx::Rect& frame, std::shared_ptr<media::Camera> camera)
    : ui::View(frame), camera_(std::move(camera)) {
    setBackgroundColor(gfx::Color::black());
    setUserInteractionEnabled(false);
    refresh_ = core::Timer::scheduled(kRefreshInterval, true, [this] { setNeedsDisplay(); });
}

CameraPreviewView::~CameraPreviewView() {
    if (refresh_) refresh_->invalidate();
}

void CameraPreviewView::drawRect(gfx::Context& context, const gfx::Rect&) {
    if (!camera_ || camera_->width() <= 0 || camera_->height() <= 0) return;
    const int w = camera_->width(), h = camera_->height();
    std::vector<std::uint8_t> nv12;
    if (!camera_->copyLatestFrame(nv12)) return;  // nothing filmed yet: the black background
    const std::uint8_t* luma = nv12.data();
    const std::uint8_t* chroma = nv12.data() + static_cast<std::size_t>(w) * h;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const double Y = 1.164 * (luma[static_cast<std::size_t>(y) * w + x] - 16);
            const std::size_t c = static_cast<std::size_t>(y / 2) * w + (x / 2) * 2;
            const double u = chroma[c] - 128.0, v = chroma[c + 1] - 128.0;
            row[x] = (std::uint32_t(clampByte(Y + 1.596 * v)) << 16) | (std::uint32_t(clampByte(Y - 0.813 * v - 0.391 * u)) << 8) |
                     clampByte(Y + 2.018 * u);
        }
    }
    cairo_surface_mark_dirty(surface);
    const auto image = gfx::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    // Fill the preview, cropping the picture's overflow, as a camera preview does.
    const auto b = bounds();
    const double scale = std::max(b.size.width / w, b.size.height / h);
    const gfx::Size drawn{w * scale, h * scale};
    context.drawImage(image, gfx::Rect{{(b.size.width - drawn.width) / 2, (b.size.height - drawn.height) / 2}, drawn});
}
