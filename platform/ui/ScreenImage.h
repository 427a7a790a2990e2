#pragma once
// What the screen shows: every visible window, back to front, over black, in the current
// interface orientation. The desktop window, the tour's pictures and the tests all draw it
// through here, so they agree pixel for pixel.
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

namespace ui {

// The screen's size in points in the current interface orientation.
gfx::Size screenSize();
// Draws the screen into a context of screenSize() (at any scale).
void renderScreen(gfx::Context& context);
gfx::Image screenImage(double scale);

}  // namespace ui
