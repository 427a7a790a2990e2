#include "views/UIImageTools.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/core/Log.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ui/Screen.h"

namespace {

std::vector<std::string> splitParts(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find('_', start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The leading number of a part, as a text field's numeric value reads it; 0 when there is none.
double leadingNumber(const std::string& s) {
    const char* begin = s.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v)) return 0;
    return v;
}

}  // namespace

UIImageTools::Filter UIImageTools::parseFilter(const std::string& filter) {
    auto parts = splitParts(filter);
    Filter f;
    f.radius = std::max(0.0, leadingNumber(parts[0]));
    if (parts.size() >= 3) f.size = gfx::Size{leadingNumber(parts[1]), leadingNumber(parts[2])};
    f.aspectFill = parts.size() == 4 && parts[3] == "aspfill";
    return f;
}

void UIImageTools::addRoundedRectToPathRectWidthHeight(gfx::Context& context, const gfx::Rect& rect, double ovalWidth,
                                                       double ovalHeight) {
    if (ovalWidth == 0 || ovalHeight == 0) {
        context.addRect(rect);
        return;
    }
    // Corners larger than half a side would fold the outline over itself.
    ovalWidth = std::min(std::abs(ovalWidth), std::abs(rect.width()) / 2);
    ovalHeight = std::min(std::abs(ovalHeight), std::abs(rect.height()) / 2);
    if (ovalWidth <= 0 || ovalHeight <= 0) {
        context.addRect(rect);
        return;
    }
    constexpr double pi = std::numbers::pi;
    context.saveState();
    context.translate(rect.x(), rect.y());
    context.scaleBy(ovalWidth, ovalHeight);
    double fw = rect.width() / ovalWidth;
    double fh = rect.height() / ovalHeight;
    context.moveTo({fw, fh / 2});
    context.addArc({fw - 1, fh - 1}, 1, 0, pi / 2);
    context.addArc({1, fh - 1}, 1, pi / 2, pi);
    context.addArc({1, 1}, 1, pi, 3 * pi / 2);
    context.addArc({fw - 1, 1}, 1, 3 * pi / 2, 2 * pi);
    context.closePath();
    context.restoreState();
}

gfx::Image UIImageTools::decodedImageWithImageAndFilter(const gfx::Image& image, const std::optional<std::string>& filter) {
    return decodedImageWithImageAndFilter(image, filter, ui::Screen::mainScreen().scale());
}

gfx::Image UIImageTools::decodedImageWithImageAndFilter(const gfx::Image& image, const std::optional<std::string>& filter,
                                                        double screenScale) {
    if (image.isNull()) return {};
    int sourceWidth = image.pixelWidth(), sourceHeight = image.pixelHeight();
    if (!filter) {
        // Our images are decoded bitmaps already and never change: the copy may share them.
        return image.scale() == 1 ? image : gfx::Image::fromSurface(image.surface(), 1);
    }
    Filter f = parseFilter(*filter);
    double width = sourceWidth, height = sourceHeight;
    if (f.size) {
        width = std::trunc(f.size->width * screenScale);
        height = std::trunc(f.size->height * screenScale);
    }
    if (!(width >= 1 && height >= 1 && width <= gfx::codec::kMaxSide && height <= gfx::codec::kMaxSide)) {
        core::logWarning("image filter \"" + *filter + "\" asks for a bitmap that cannot be made");
        return {};
    }
    gfx::Context context({width, height}, 1);
    addRoundedRectToPathRectWidthHeight(context, {0, 0, width, height}, f.radius * screenScale, f.radius * screenScale);
    context.clip();
    gfx::Rect target{0, 0, width, height};
    if (f.aspectFill) {
        double scale = std::max(width / sourceWidth, height / sourceHeight);
        double drawnWidth = sourceWidth * scale, drawnHeight = sourceHeight * scale;
        target = {(width - drawnWidth) / 2, (height - drawnHeight) / 2, drawnWidth, drawnHeight};
    }
    // An image decoded near its shaped size (a JPEG decoded at a reduced scale) shrinks by less
    // than half: interpolating is as good as filtering there, at a fraction of the cost.
    if (!image.hasCaps() && target.width() >= sourceWidth / 2.0 && target.height() >= sourceHeight / 2.0) {
        cairo_t* cr = context.cairo();
        cairo_save(cr);
        cairo_translate(cr, target.x(), target.y());
        cairo_scale(cr, target.width() / sourceWidth, target.height() / sourceHeight);
        cairo_set_source_surface(cr, image.surface(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        context.drawImage(image, target);
    }
    // The context goes now, so its bitmap can become the image without a copy.
    return gfx::Image::fromSurface(cairo_get_target(context.cairo()), 1);
}

gfx::Image UIImageTools::imageWithDecoded(const TamorImagePtr& decoded) {
    if (!decoded || decoded->width <= 0 || decoded->height <= 0 ||
        decoded->pixels.size() != static_cast<std::size_t>(decoded->width) * decoded->height)
        return {};
    // Rows of a decoded answer are unpadded ARGB32, which is what Cairo expects of this width.
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, decoded->width);
    if (stride != decoded->width * 4) return {};
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(decoded->pixels.data())), CAIRO_FORMAT_ARGB32,
        decoded->width, decoded->height, stride);
    static cairo_user_data_key_t keepAlive;
    cairo_surface_set_user_data(surface, &keepAlive, new TamorImagePtr(decoded),
                                [](void* p) { delete static_cast<TamorImagePtr*>(p); });
    gfx::Image image = gfx::Image::fromSurface(surface, decoded->scale > 0 ? decoded->scale : 1);
    cairo_surface_destroy(surface);
    return image;
}
