#pragma once
// The numbers of the conversation's interactive keyboard: while the keyboard or the attachment
// panel is up, a finger dragging the history down over the bottom bar pulls the bar, the panel
// and the keyboard down with it. Pure functions of the screen's geometry, so the screen and the
// tests read the same numbers.
#include <optional>

#include "chat/ChatFrames.h"

namespace chat_pan {

// Where the finger starts to carry the bar: 41 points above the top of what is up (the
// keyboard or the panel of height `up`, plus the keyboard's extra height), just under the
// top of the bar.
double threshold(double viewHeight, double up, double exSpace);

// How far the bar may be carried: the keyboard's height (the tablet's own, 216 on the phone
// in portrait and 162 in landscape) plus its extra height.
double limit(bool tablet, bool landscape, double tabletKeyboard, double exSpace);

// How far the finger at y carries the bar: 0 at or above the threshold, else capped.
double carried(double fingerY, double threshold, double limit);

// The frames with the bar carried down by d. `keyboard` picks the keyboard case (the panel,
// closed, moves down with it from its closed place) over the panel case (the open panel moves
// down). The panel keeps its height, given in `panelHeight`.
struct Frames {
    ui::Rect attachView;
    ui::Rect downView;
    ui::Rect chatTable;
};
Frames frames(const ChatFramesInput& in, bool keyboard, double d, double panelHeight);

// When the finger lets go of a carried panel: the share of the 0.25-s closing the panel still
// has to travel, or none when it stands where it rests open (it was not carried).
std::optional<double> panelCloseFraction(bool tablet, bool landscape, double panelY, const ChatFramesInput& in);

}  // namespace chat_pan
