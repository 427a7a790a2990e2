#include "platform/ui/ActivityIndicator.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/Context.h"

namespace ui {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {
    setFrame({{0, 0}, sizeThatFits({})});
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    style_ = style;
    setNeedsDisplay();
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    if (!animating_) setHidden(on);
}

Size ActivityIndicator::sizeThatFits(Size) const {
    return style_ == ActivityIndicatorStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicator::drawRect(gfx::Context& context, const Rect& rect) {
    gfx::Color c = style_ == ActivityIndicatorStyle::Gray ? gfx::Color::gray(0.5) : gfx::Color::white();
    double r = std::min(rect.width(), rect.height()) / 2;
    Point mid{rect.midX(), rect.midY()};
    context.setLineWidth(r / 4.5);
    for (int i = 0; i < 12; ++i) {
        double a = i * std::numbers::pi / 6;
        context.setStrokeColor(c.withAlpha(0.25 + 0.75 * i / 11.0));
        context.beginPath();
        context.moveTo({mid.x + std::cos(a) * r * 0.5, mid.y + std::sin(a) * r * 0.5});
        context.lineTo({mid.x + std::cos(a) * r * 0.95, mid.y + std::sin(a) * r * 0.95});
        context.strokePath();
    }
}

}  // namespace ui
