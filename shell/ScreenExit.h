#pragma once
// The way back out of a screen: on the phone (and in a popover's navigation) the screen's
// navigation stack pops it; on the tablet a screen shown as a pane has no navigation stack, so
// its pane closes, with every pane right of it, and one that is a popover's whole content
// closes the popover. Main thread only.
#include "platform/ui/ViewController.h"

namespace screen_exit {

// Pops the screen off its navigation stack (animated), or closes the pane or popover that
// holds it.
void leave(ui::ViewController& screen);

}  // namespace screen_exit
