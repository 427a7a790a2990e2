#pragma once
// A label for white text over photos: the text gets a one-point black halo drawn around it.
// Its text colour is white after every drawing, whatever it was set to.
#include "platform/ui/Label.h"

class UIHaloLabel : public ui::Label {
public:
    using ui::Label::Label;
    void drawTextInRect(gfx::Context& context, const ui::Rect& rect) override;
};
