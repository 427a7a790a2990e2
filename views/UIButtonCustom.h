#pragma once
// Sizing of header-bar buttons to their titles. A free function, since any button may need it
// and the button class stays the platform's own.
#include "platform/ui/Button.h"

// Resizes the button to its normal-state title in the title label's font: the title's width
// plus 16 (narrow) or 20 points, at most 140, and 30 high; the origin stays.
void updateSizeForTitle(ui::Button& button, bool narrow);
