#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/gfx/Context.h"

namespace ui {

void Slider::setValueAnimated(double value, bool) {
    value_ = std::clamp(value, min_, std::max(min_, max_));
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v) {
    min_ = v;
    setValue(value_);
}

void Slider::setMaximumValue(double v) {
    max_ = v;
    setValue(value_);
}

gfx::Image Slider::imageFor(const std::map<unsigned, gfx::Image>& table) const {
    if (auto it = table.find(state()); it != table.end()) return it->second;
    if (auto it = table.find(ControlStateNormal); it != table.end()) return it->second;
    return {};
}

gfx::Image Slider::currentThumbImage() const { return imageFor(thumbs_); }

Size Slider::thumbSize() const {
    gfx::Image thumb = currentThumbImage();
    return thumb.isNull() ? Size{23, 23} : thumb.size();
}

Rect Slider::trackRectForBounds(const Rect& b) const { return {b.x(), b.midY() - 4.5, b.width(), 9}; }

Rect Slider::thumbRectForBoundsTrackRectValue(const Rect& b, const Rect& track, double value) const {
    Size t = thumbSize();
    double f = max_ > min_ ? (value - min_) / (max_ - min_) : 0;
    double x = track.x() + f * std::max(0.0, track.width() - t.width);
    return {x, b.midY() - t.height / 2, t.width, t.height};
}

double Slider::valueForX(double x) const {
    Rect track = trackRectForBounds(bounds());
    double span = track.width() - thumbSize().width;
    if (span <= 0) return min_;
    double f = std::clamp((x - track.x() - thumbSize().width / 2) / span, 0.0, 1.0);
    return min_ + f * (max_ - min_);
}

bool Slider::beginTrackingWithTouch(const Touch& touch, const Event&) {
    Point p = touch.locationInView(this);
    Rect thumb = thumbRectForBoundsTrackRectValue(bounds(), trackRectForBounds(bounds()), value_);
    // A finger on the thumb drags it from where it was grabbed; elsewhere the thumb jumps.
    grabOffset_ = thumb.inset(-10, -10).contains(p) ? p.x - thumb.midX() : 0;
    double before = value_;
    setValue(valueForX(p.x - grabOffset_));
    if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEventValueChanged);
    return true;
}

bool Slider::continueTrackingWithTouch(const Touch& touch, const Event&) {
    double before = value_;
    setValue(valueForX(touch.locationInView(this).x - grabOffset_));
    if (continuous_ && value_ != before) sendActionsForControlEvents(ControlEventValueChanged);
    return true;
}

void Slider::endTrackingWithTouch(const Touch& touch, const Event&) {
    setValue(valueForX(touch.locationInView(this).x - grabOffset_));
    if (!continuous_) sendActionsForControlEvents(ControlEventValueChanged);
}

void Slider::drawRect(gfx::Context& context, const Rect& rect) {
    Rect track = trackRectForBounds(rect);
    Rect thumb = thumbRectForBoundsTrackRectValue(rect, track, value_);
    Rect left{track.x(), track.y(), thumb.midX() - track.x(), track.height()};
    Rect right{thumb.midX(), track.y(), track.maxX() - thumb.midX(), track.height()};
    gfx::Image minImage = imageFor(minTracks_), maxImage = imageFor(maxTracks_);
    if (!minImage.isNull()) context.drawImage(minImage, left);
    else { context.setFillColor(gfx::Color::rgb255(0, 127, 234)); context.fillRect(left.inset(0, 2)); }
    if (!maxImage.isNull()) context.drawImage(maxImage, right);
    else { context.setFillColor(gfx::Color::gray(0.8)); context.fillRect(right.inset(0, 2)); }
    gfx::Image thumbImage = currentThumbImage();
    if (!thumbImage.isNull()) {
        context.drawImage(thumbImage, thumb);
    } else {
        context.setFillColor(gfx::Color::white());
        context.beginPath();
        context.addEllipse(thumb);
        context.fillPath();
        context.setStrokeColor(gfx::Color::gray(0.6));
        context.beginPath();
        context.addEllipse(thumb.inset(0.5, 0.5));
        context.strokePath();
    }
}

}  // namespace ui
