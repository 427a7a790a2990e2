#include "platform/ui/SegmentedControl.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/TextRendering.h"

namespace ui {

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles) {
    for (auto& t : titles) segments_.push_back({t, {}, 0, true});
    setFrame({0, 0, 60.0 * static_cast<double>(titles.size()), 29});
}

void SegmentedControl::insertSegmentWithTitleAtIndexAnimated(const std::string& title, std::size_t index, bool) {
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{title, {}, 0, true});
    if (selected_ >= static_cast<int>(index)) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImageAtIndexAnimated(const gfx::Image& image, std::size_t index, bool) {
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), Segment{"", image, 0, true});
    if (selected_ >= static_cast<int>(index)) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndexAnimated(std::size_t index, bool) {
    if (index >= segments_.size()) return;
    segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(index));
    if (selected_ == static_cast<int>(index)) selected_ = kNoSegment;
    else if (selected_ > static_cast<int>(index)) --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitleForSegmentAtIndex(const std::string& title, std::size_t index) {
    if (index < segments_.size()) segments_[index].title = title, segments_[index].image = {};
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].title : "";
}

void SegmentedControl::setImageForSegmentAtIndex(const gfx::Image& image, std::size_t index) {
    if (index < segments_.size()) segments_[index].image = image, segments_[index].title.clear();
    setNeedsDisplay();
}

gfx::Image SegmentedControl::imageForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].image : gfx::Image();
}

void SegmentedControl::setWidthForSegmentAtIndex(double width, std::size_t index) {
    if (index < segments_.size()) segments_[index].width = std::max(0.0, width);
    setNeedsDisplay();
}

void SegmentedControl::setEnabledForSegmentAtIndex(bool enabled, std::size_t index) {
    if (index < segments_.size()) segments_[index].enabled = enabled;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() && segments_[index].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = index >= 0 && index < static_cast<int>(segments_.size()) ? index : kNoSegment;
    setNeedsDisplay();
}

Rect SegmentedControl::rectForSegmentAtIndex(std::size_t index) const {
    if (index >= segments_.size()) return {};
    double fixed = 0;
    std::size_t free = 0;
    for (auto& s : segments_) {
        if (s.width > 0) fixed += s.width;
        else ++free;
    }
    double share = free ? std::max(0.0, bounds().width() - fixed) / static_cast<double>(free) : 0;
    double x = bounds().x();
    for (std::size_t i = 0; i < index; ++i) x += segments_[i].width > 0 ? segments_[i].width : share;
    double w = segments_[index].width > 0 ? segments_[index].width : share;
    return {x, bounds().y(), w, bounds().height()};
}

int SegmentedControl::segmentIndexAtPoint(Point p) const {
    for (std::size_t i = 0; i < segments_.size(); ++i)
        if (rectForSegmentAtIndex(i).contains(p)) return static_cast<int>(i);
    return kNoSegment;
}

void SegmentedControl::endTrackingWithTouch(const Touch& touch, const Event&) {
    int i = segmentIndexAtPoint(touch.locationInView(this));
    if (i == kNoSegment || !segments_[static_cast<std::size_t>(i)].enabled) return;
    bool changed = i != selected_;
    selected_ = i;
    if (changed || momentary_) sendActionsForControlEvents(ControlEventValueChanged);
    if (momentary_) selected_ = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::drawRect(gfx::Context& context, const Rect& rect) {
    context.setStrokeColor(tint_);
    context.beginPath();
    context.addRoundedRect(rect.inset(0.5, 0.5), 4);
    context.strokePath();
    gfx::Font font = gfx::Font::boldSystemFont(13);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        Rect r = rectForSegmentAtIndex(i);
        bool selected = static_cast<int>(i) == selected_;
        if (selected) {
            context.setFillColor(tint_);
            context.fillRect(r);
        }
        if (i > 0) {
            context.setFillColor(tint_);
            context.fillRect({r.x(), r.y(), 1, r.height()});
        }
        auto& s = segments_[i];
        if (!s.image.isNull()) {
            context.drawImage(s.image, rectForContentMode(ContentMode::Center, s.image.size(), r));
        } else if (!s.title.empty()) {
            gfx::Color c = selected ? gfx::Color::white() : tint_;
            if (!s.enabled) c = c.withAlpha(0.4);
            text::drawLines(context, text::linesForWidth(s.title, font, r.width() - 8, 1, LineBreakMode::TailTruncation),
                            font, c, TextAlignment::Center, r.inset(4, 0));
        }
    }
}

}  // namespace ui
