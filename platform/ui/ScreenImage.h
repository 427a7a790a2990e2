#pragma once
// What the screen shows: every visible window, back to front, over black, in the current
// interface orientation. The desktop window, the tour's pictures and the tests all draw it
// through here, so they agree pixel for pixel.
#include <cstdint>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

namespace ui {

// The screen's size in points in the current interface orientation.
gfx::Size screenSize();
// Draws the screen into a context of screenSize() (at any scale).
void renderScreen(gfx::Context& context);
gfx::Image screenImage(double scale);
// A digest of what decides the screen's pixels: the visible windows and, through their trees,
// every view's geometry, alpha, visibility, background, subviews and whether it asked to be
// drawn again. Equal digests mean the last picture still holds, so a window need not draw it;
// lays the windows out first, as drawing would.
std::uint64_t screenSignature();

}  // namespace ui
