#include "platform/ui/ScrollingLabel.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/TextRendering.h"

namespace ui {

ScrollingLabel::ScrollingLabel(const Rect& frame) : Label(frame) {
    setNumberOfLines(1);
    setClipsToBounds(true);
}

ScrollingLabel::~ScrollingLabel() { stopScrolling(); }

void ScrollingLabel::setFadeLength(double points) {
    fade_ = std::max(0.0, points);
    setNeedsDisplay();
}

bool ScrollingLabel::needsScrolling() const { return text::lineWidth(text(), font()) > bounds().width(); }

void ScrollingLabel::restartScrolling() {
    stopScrolling();
    on_ = true;
    offset_ = 0;
    rest_ = kRest;
    if (!needsScrolling()) return;  // nothing to move: no clock
    std::weak_ptr<ScrollingLabel> weak = self<ScrollingLabel>();
    timer_ = core::Timer::scheduled(kFrame, true, [weak] {
        if (auto label = weak.lock()) label->tick();
    });
    setNeedsDisplay();
}

void ScrollingLabel::stopScrolling() {
    on_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (offset_ != 0) {
        offset_ = 0;
        setNeedsDisplay();
    }
}

void ScrollingLabel::tick() {
    if (!needsScrolling()) {
        // It fits now: stand still and let the clock go until the owner restarts it.
        restartScrolling();
        setNeedsDisplay();
        return;
    }
    if (rest_ > 0) {
        rest_ -= kFrame;
        return;
    }
    offset_ += speed_ * kFrame;
    if (offset_ >= text::lineWidth(text(), font()) + kGap) {
        offset_ = 0;
        rest_ = kRest;
    }
    setNeedsDisplay();
}

void ScrollingLabel::drawRect(gfx::Context& context, const Rect& rect) {
    if (!needsScrolling()) {
        Label::drawRect(context, rect);
        return;
    }
    // One line, left to right from the offset, followed by its next pass after the gap.
    const double width = text::lineWidth(text(), font());
    const Rect line = textRectForBounds(bounds(), 1);
    const Rect b = bounds();
    const double edge = b.width() > 0 ? std::min(fade_ / b.width(), 0.5) : 0;
    if (edge > 0) context.beginMaskGroup();
    context.saveState();
    context.clipToRect(b);
    drawTextInRect(context, {-offset_, line.y(), width + 1, line.height()});
    if (offset_ > 0) drawTextInRect(context, {-offset_ + width + kGap, line.y(), width + 1, line.height()});
    context.restoreState();
    if (edge > 0) {
        const double left = offset_ > 0 ? 0 : 1;  // at rest the start of the text shows whole
        context.endMaskGroupWithLinearGradient({b.minX(), b.midY()}, {b.maxX(), b.midY()},
                                               {{0, left}, {edge, 1}, {1 - edge, 1}, {1, 0}});
    }
}

}  // namespace ui
