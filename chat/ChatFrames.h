#pragma once
// The frames of the conversation screen's bottom bar, history table, attachment panel and
// input, as a pure function of the device, the orientation, the state and the input's height,
// so the screen, its animations and the tests read the same numbers.
#include "platform/ui/Types.h"

struct ChatFramesInput {
    bool tablet = false;
    bool landscape = false;
    bool panelOpen = false;   // the attachment panel (tested before the keyboard)
    bool keyboardUp = false;
    double inputHeight = 34;  // H: 34 for one line
    ui::Size view;            // V (height) and Vw (width) of the screen's view
    double screenLongSide = 480;   // B: the main screen's bounds height
    double keyboardP = 216;
    double keyboardL = 162;
    double exSpace = 0;       // X: the keyboard's height beyond the standard one
};

struct ChatFrames {
    ui::Rect attachView;
    ui::Rect downView;
    ui::Rect chatTable;
    ui::Rect clippingView;
    ui::Rect messageBackground;
    double inputWidth = 0;  // W: the width the input is measured at
};

// The input's width: 370 on the tablet, 210 on the phone in portrait, B - 110 in landscape.
double chatInputWidth(bool tablet, bool landscape, double screenLongSide);

ChatFrames chatFrames(const ChatFramesInput& in);
