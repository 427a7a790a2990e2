#pragma once
// A button whose pressed look is a light grey tint of its background instead of the
// highlighted images and title colours, which it never shows.
#include "platform/ui/Button.h"

class UIButtonHighlight : public ui::Button {
public:
    using ui::Button::Button;
    static constexpr gfx::Color tintColor() { return gfx::Color::rgb255(86, 86, 86, 0.2); }

    bool dontHighlightBack() const { return dontHighlightBack_; }
    void setDontHighlightBack(bool on) { dontHighlightBack_ = on; }
    void setHighlighted(bool highlighted) override;

private:
    bool dontHighlightBack_ = false;
};
