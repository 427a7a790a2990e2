#include "platform/ui/Switch.h"

#include "platform/gfx/Context.h"

namespace ui {

Switch::Switch() : Switch(Point{0, 0}) {}

Switch::Switch(Point origin) { Control::setFrame({origin, kSize}); }

// The switch keeps its size whatever frame it is given.
void Switch::setFrame(const Rect& frame) { Control::setFrame({frame.origin, kSize}); }

void Switch::setOnAnimated(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::endTrackingWithTouch(const Touch& touch, const Event& event) {
    if (!pointInside(touch.locationInView(this), &event)) return;
    setOn(!on_);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::drawRect(gfx::Context& context, const Rect& rect) {
    double r = rect.height() / 2;
    context.setFillColor(on_ ? onTint_ : gfx::Color::gray(0.93));
    context.beginPath();
    context.addRoundedRect(rect, r);
    context.fillPath();
    Rect knob{on_ ? rect.maxX() - rect.height() : rect.x(), rect.y(), rect.height(), rect.height()};
    context.setFillColor(gfx::Color::white());
    context.beginPath();
    context.addEllipse(knob.inset(1, 1));
    context.fillPath();
    context.setStrokeColor(gfx::Color::gray(0.7));
    context.beginPath();
    context.addEllipse(knob.inset(1, 1));
    context.strokePath();
}

}  // namespace ui
