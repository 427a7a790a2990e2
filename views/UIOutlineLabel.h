#pragma once
// A label drawing its text white over a thin black outline (the text shifted a point left,
// right, up and down), in its own font, line breaks and alignment.
#include "platform/ui/Label.h"

class UIOutlineLabel : public ui::Label {
public:
    using ui::Label::Label;
    void drawRect(gfx::Context& context, const ui::Rect& rect) override;
};
