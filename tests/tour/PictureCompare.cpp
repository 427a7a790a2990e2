#include "tests/tour/PictureCompare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <cairo.h>

namespace tourtest {

namespace {

struct Pixels {
    const unsigned char* data;
    int stride;
    std::uint32_t at(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride))[x];
    }
};

Pixels pixelsOf(const gfx::Image& image) {
    cairo_surface_t* s = image.surface();
    cairo_surface_flush(s);
    return {cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s)};
}

int channelDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 32; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return d;
}

}  // namespace

Comparison comparePictures(const gfx::Image& actual, const gfx::Image& reference, const Tolerance& tolerance) {
    Comparison c;
    if (actual.isNull() || reference.isNull()) {
        c.reason = "a picture is missing";
        return c;
    }
    if (actual.pixelWidth() != reference.pixelWidth() || actual.pixelHeight() != reference.pixelHeight()) {
        c.reason = "sizes differ: " + std::to_string(actual.pixelWidth()) + "x" + std::to_string(actual.pixelHeight()) +
                   " against " + std::to_string(reference.pixelWidth()) + "x" + std::to_string(reference.pixelHeight());
        return c;
    }
    Pixels a = pixelsOf(actual), r = pixelsOf(reference);
    const int w = actual.pixelWidth(), h = actual.pixelHeight();
    c.total = static_cast<long>(w) * h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (channelDistance(a.at(x, y), r.at(x, y)) > tolerance.channelStep) ++c.differing;
    c.same = static_cast<double>(c.differing) <= tolerance.differingShare * static_cast<double>(c.total);
    if (!c.same)
        c.reason = std::to_string(c.differing) + " of " + std::to_string(c.total) + " pixels differ";
    return c;
}

gfx::Image differencePicture(const gfx::Image& actual, const gfx::Image& reference, const Tolerance& tolerance) {
    const int w = std::max(actual.pixelWidth(), reference.pixelWidth());
    const int h = std::max(actual.pixelHeight(), reference.pixelHeight());
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    const bool haveA = !actual.isNull(), haveR = !reference.isNull();
    Pixels a = haveA ? pixelsOf(actual) : Pixels{nullptr, 0};
    Pixels r = haveR ? pixelsOf(reference) : Pixels{nullptr, 0};
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            const bool inA = haveA && x < actual.pixelWidth() && y < actual.pixelHeight();
            const bool inR = haveR && x < reference.pixelWidth() && y < reference.pixelHeight();
            if (!inA || !inR || channelDistance(a.at(x, y), r.at(x, y)) > tolerance.channelStep) {
                row[x] = 0xffff0000u;
                continue;
            }
            std::uint32_t p = r.at(x, y);
            int grey = (static_cast<int>((p >> 16) & 255) + static_cast<int>((p >> 8) & 255) + static_cast<int>(p & 255)) / 3;
            std::uint32_t g = static_cast<std::uint32_t>(160 + grey * 95 / 255);
            row[x] = 0xff000000u | (g << 16) | (g << 8) | g;
        }
    }
    cairo_surface_mark_dirty(out);
    gfx::Image image = gfx::Image::fromSurface(out, 1);
    cairo_surface_destroy(out);
    return image;
}

}  // namespace tourtest
