#include "platform/gfx/Context.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"

namespace gfx {

Context::Context(Size size, double scale) : size_(size), scale_(scale > 0 ? scale : 1) {
    int w = std::max(1, int(std::lround(size.width * scale_)));
    int h = std::max(1, int(std::lround(size.height * scale_)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context keeps its own reference
    cairo_scale(cr_, scale_, scale_);
}

Context::~Context() { cairo_destroy(cr_); }

Image Context::makeImage() const {
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_surface_flush(target);
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* c = cairo_create(copy);
    cairo_set_source_surface(c, target, 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_destroy(c);
    Image img = Image::fromSurface(copy, scale_);
    cairo_surface_destroy(copy);
    return img;
}

void Context::saveState() {
    cairo_save(cr_);
    states_.push_back(states_.back());
}

void Context::restoreState() {
    if (states_.size() < 2) return;  // unbalanced restore: keep the base state
    cairo_restore(cr_);
    states_.pop_back();
}

void Context::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void Context::scaleBy(double sx, double sy) { cairo_scale(cr_, sx, sy); }
void Context::rotate(double radians) { cairo_rotate(cr_, radians); }

void Context::concat(const AffineTransform& t) {
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr_, &m);
}

AffineTransform Context::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    AffineTransform total{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    return total.concat(AffineTransform::scaling(1 / scale_, 1 / scale_));
}

void Context::flip(double height) {
    cairo_translate(cr_, 0, height);
    cairo_scale(cr_, 1, -1);
}

void Context::setFillColor(const Color& c) { states_.back().fill = c; }
void Context::setStrokeColor(const Color& c) { states_.back().stroke = c; }
void Context::setLineWidth(double width) { cairo_set_line_width(cr_, width); }
void Context::setAlpha(double alpha) { states_.back().alpha = std::clamp(alpha, 0.0, 1.0); }

void Context::setSource(const Color& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * alpha()); }

void Context::beginPath() { cairo_new_path(cr_); }
void Context::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void Context::lineTo(Point p) { cairo_line_to(cr_, p.x, p.y); }
void Context::curveTo(Point c1, Point c2, Point e) { cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, e.x, e.y); }

void Context::addArc(Point c, double radius, double startAngle, double endAngle, bool clockwise) {
    if (clockwise)
        cairo_arc_negative(cr_, c.x, c.y, radius, startAngle, endAngle);
    else
        cairo_arc(cr_, c.x, c.y, radius, startAngle, endAngle);
}

void Context::closePath() { cairo_close_path(cr_); }

void Context::addRect(const Rect& r) { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); }

void Context::addRoundedRect(const Rect& rect, double radius) {
    Rect r = rect.standardized();
    double rad = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    if (rad <= 0) {
        addRect(r);
        return;
    }
    constexpr double pi = std::numbers::pi;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, r.maxX() - rad, r.minY() + rad, rad, -pi / 2, 0);
    cairo_arc(cr_, r.maxX() - rad, r.maxY() - rad, rad, 0, pi / 2);
    cairo_arc(cr_, r.minX() + rad, r.maxY() - rad, rad, pi / 2, pi);
    cairo_arc(cr_, r.minX() + rad, r.minY() + rad, rad, pi, 3 * pi / 2);
    cairo_close_path(cr_);
}

void Context::addEllipse(const Rect& rect) {
    Rect r = rect.standardized();
    if (r.isEmpty()) return;
    cairo_save(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    cairo_scale(cr_, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Context::fillPath() {
    setSource(states_.back().fill);
    cairo_fill(cr_);
}

void Context::strokePath() {
    setSource(states_.back().stroke);
    cairo_stroke(cr_);
}

void Context::clip() { cairo_clip(cr_); }

void Context::clipToRect(const Rect& r) {
    cairo_new_path(cr_);
    addRect(r);
    cairo_clip(cr_);
}

void Context::fillRect(const Rect& r) {
    cairo_new_path(cr_);
    addRect(r);
    fillPath();
}

void Context::fillRectWithPattern(const Image& image, const Rect& r) {
    if (image.isNull() || r.isEmpty()) return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, image.scale(), image.scale());  // image pixels to points
    cairo_pattern_set_matrix(pattern, &m);
    cairo_save(cr_);
    cairo_new_path(cr_);
    addRect(r);
    cairo_clip(cr_);
    cairo_set_source(cr_, pattern);
    cairo_paint_with_alpha(cr_, alpha());
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
}

void Context::strokeRect(const Rect& r) {
    cairo_new_path(cr_);
    addRect(r);
    strokePath();
}

void Context::clearRect(const Rect& r) {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr_);
    addRect(r);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Context::beginMaskGroup() { cairo_push_group(cr_); }

void Context::endMaskGroupWithLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops) {
    cairo_pop_group_to_source(cr_);
    cairo_pattern_t* mask = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (const GradientStop& stop : stops)
        cairo_pattern_add_color_stop_rgba(mask, std::clamp(stop.location, 0.0, 1.0), 0, 0, 0,
                                          std::clamp(stop.alpha, 0.0, 1.0));
    cairo_pattern_set_extend(mask, CAIRO_EXTEND_PAD);
    cairo_mask(cr_, mask);
    cairo_pattern_destroy(mask);
    cairo_set_source_rgba(cr_, 0, 0, 0, 0);  // drop the group's reference
}

void Context::drawSlice(const Image& image, const Rect& source, const Rect& dest) {
    if (source.isEmpty() || dest.isEmpty()) return;
    double s = image.scale();
    Rect px{source.x() * s, source.y() * s, source.width() * s, source.height() * s};
    // A sub-surface with padded edges keeps neighbouring slices from bleeding into each other.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(image.surface(), px.x(), px.y(), px.width(), px.height());
    cairo_save(cr_);
    cairo_new_path(cr_);
    addRect(dest);
    cairo_clip(cr_);
    cairo_translate(cr_, dest.x(), dest.y());
    cairo_scale(cr_, dest.width() / px.width(), dest.height() / px.height());
    cairo_set_source_surface(cr_, part, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr_, alpha());
    cairo_restore(cr_);
    cairo_surface_destroy(part);
}

void Context::drawImage(const Image& image, const Rect& rect) {
    if (image.isNull()) return;
    Rect r = rect.standardized();
    Size is = image.size();
    if (!image.hasCaps() || r.size == is) {
        drawSlice(image, {0, 0, is.width, is.height}, r);
        return;
    }
    // Nine slices: corners keep their size, edges stretch along one axis, the middle along both.
    const EdgeInsets& c = image.capInsets();
    double left = std::min(c.left, is.width), right = std::min(c.right, is.width - left);
    double top = std::min(c.top, is.height), bottom = std::min(c.bottom, is.height - top);
    double sx[4] = {0, left, is.width - right, is.width};
    double sy[4] = {0, top, is.height - bottom, is.height};
    // When the target is smaller than the caps, the caps shrink in proportion.
    double fx = left + right > r.width() ? r.width() / (left + right) : 1;
    double fy = top + bottom > r.height() ? r.height() / (top + bottom) : 1;
    double dx[4] = {r.x(), r.x() + left * fx, r.maxX() - right * fx, r.maxX()};
    double dy[4] = {r.y(), r.y() + top * fy, r.maxY() - bottom * fy, r.maxY()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            drawSlice(image, {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                      {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]});
}

void Context::drawText(std::string_view text, const Rect& r, const Font& font, const Color& color) {
    AttributedString s{std::string(text), font};
    s.setColor({0, s.length()}, color);
    TextLayout layout(s, r.width());
    layout.draw(*this, r);
}

}  // namespace gfx
