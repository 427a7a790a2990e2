#pragma once
// The wheel over a paging scroll view (a photo pager): one burst of the wheel turns one page,
// and a vertical wheel turns a pager that only goes sideways. A drag made of wheel steps would
// need a dozen notches to pass half a page, and sideways pagers take vertical drags as
// gestures of their own. Main thread only.
#include "platform/ui/Types.h"

namespace ui {

// movement: the wheel's steps as a finger would move the content (positive y: the content
// moves down, showing what is before). True when a pager under the point took the burst;
// false leaves the wheel to the caller.
bool turnPageByWheel(Point at, Point movement);

}  // namespace ui
