#include "platform/ui/ProgressView.h"

#include <algorithm>

#include "platform/gfx/Context.h"

namespace ui {

ProgressView::ProgressView(ProgressViewStyle style) : style_(style) { setFrame({0, 0, 150, kHeight}); }

void ProgressView::setProgressAnimated(double p, bool) {
    progress_ = std::clamp(p, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::drawRect(gfx::Context& context, const Rect& rect) {
    double r = style_ == ProgressViewStyle::Default ? rect.height() / 2 : 0;
    context.setFillColor(track_);
    context.beginPath();
    context.addRoundedRect(rect, r);
    context.fillPath();
    if (progress_ <= 0) return;
    context.setFillColor(tint_);
    context.beginPath();
    context.addRoundedRect({rect.x(), rect.y(), rect.width() * progress_, rect.height()}, r);
    context.fillPath();
}

}  // namespace ui
