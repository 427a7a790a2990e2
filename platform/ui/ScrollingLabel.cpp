#include "platform/ui/ScrollingLabel.h"

#include "platform/gfx/Context.h"
#include "platform/ui/TextRendering.h"

namespace ui {

ScrollingLabel::ScrollingLabel(const Rect& frame) : Label(frame) {
    setNumberOfLines(1);
    setClipsToBounds(true);
}

ScrollingLabel::~ScrollingLabel() { stopScrolling(); }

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
    context.saveState();
    context.clipToRect(bounds());
    drawTextInRect(context, {-offset_, line.y(), width + 1, line.height()});
    if (offset_ > 0) drawTextInRect(context, {-offset_ + width + kGap, line.y(), width + 1, line.height()});
    context.restoreState();
}

}  // namespace ui
