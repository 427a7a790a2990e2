#include "chat/ChatKeyboardPan.h"

#include <algorithm>

namespace chat_pan {

double threshold(double viewHeight, double up, double exSpace) { return viewHeight - up - exSpace - 41; }

double limit(bool tablet, bool landscape, double tabletKeyboard, double exSpace) {
    if (tablet) return tabletKeyboard + exSpace;
    return (landscape ? 162 : 216) + exSpace;
}

double carried(double fingerY, double threshold, double limit) {
    if (fingerY <= threshold) return 0;
    return std::min(fingerY - threshold, limit);
}

Frames frames(const ChatFramesInput& in, bool keyboard, double d, double panelHeight) {
    const double e = in.inputHeight - 34;
    const double V = in.view.height;
    const double Vw = in.view.width;
    const double X = in.exSpace;
    Frames f;
    if (in.tablet) {
        const double kb = in.landscape ? in.keyboardL : in.keyboardP;
        f.attachView = {0, keyboard ? d + V - 5 : d + V - kb - 5, Vw, panelHeight};
        f.downView = {0, d + V - 50 - kb - X - e, 480, e + 50};
        f.chatTable = {0, 40, 480, d + V - 90 - kb - X - e};
    } else {
        // As in the resting frames: fixed keyboard and panel heights on the bottom of the view.
        const double kb = in.landscape ? 162 : 216;
        const double panel = in.landscape ? 167 : 221;
        const double width = in.landscape ? in.screenLongSide : 320;
        f.attachView = {0, keyboard ? d + V - 5 : d + V - panel, Vw, panelHeight};
        f.downView = {0, d + V - 50 - kb - X - e, width, e + 50};
        f.chatTable = {0, 0, width, d + V - 50 - kb - X - e};
    }
    return f;
}

std::optional<double> panelCloseFraction(bool tablet, bool landscape, double panelY, const ChatFramesInput& in) {
    if (tablet) {
        // The tablet's panel rests where the keyboard would stand and is as tall: it closes
        // over what is left of its height.
        const double kb = in.landscape ? in.keyboardL : in.keyboardP;
        const double rest = in.view.height - kb - 5;
        if (panelY == rest) return std::nullopt;
        return std::clamp((in.view.height - panelY) / (kb + 5), 0.0, 1.0);
    }
    if (landscape) {
        if (panelY == in.view.height - 167) return std::nullopt;
        return (320 - panelY) / 167;
    }
    if (panelY == in.view.height - 221) return std::nullopt;
    return (in.screenLongSide - panelY) / 221;
}

}  // namespace chat_pan
