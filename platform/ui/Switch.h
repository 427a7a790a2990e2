#pragma once
// An on/off switch of fixed size that flips when tapped and then sends ValueChanged.
#include "platform/ui/Control.h"

namespace ui {

class Switch : public Control {
public:
    static constexpr Size kSize{79, 27};
    Switch();
    explicit Switch(Point origin);

    bool isOn() const { return on_; }
    void setOn(bool on) { setOnAnimated(on, false); }
    void setOnAnimated(bool on, bool animated);
    const gfx::Color& onTintColor() const { return onTint_; }
    void setOnTintColor(const gfx::Color& c) { onTint_ = c; }

    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size) const override { return kSize; }
    void drawRect(gfx::Context& context, const Rect& rect) override;

protected:
    void endTrackingWithTouch(const Touch& touch, const Event& event) override;

private:
    bool on_ = false;
    gfx::Color onTint_ = gfx::Color::rgb255(0, 127, 234);
};

}  // namespace ui
