#include "views/UIButtonHighlight.h"

void UIButtonHighlight::setHighlighted(bool highlighted) {
    // The base button is not told: its own highlighted look must not show.
    setBackgroundColor(highlighted && !dontHighlightBack_ ? tintColor() : gfx::Color::clear());
}
