#pragma once
// Fingers on the whole screen, in screen points of the current interface orientation: each
// finger belongs, from down to up, to the front-most visible window that takes a touch where
// it went down. The desktop window's mouse and the tour's taps both come in through here.
// Main thread only.
#include "platform/ui/Types.h"

namespace ui::screenTouches {

// False when no window takes a touch at the point.
bool down(int finger, Point p);
void move(int finger, Point p);
void up(int finger, Point p);
// A tap at p (down and up).
bool tap(int finger, Point p);

}  // namespace ui::screenTouches
