#include "chat/ChatFrames.h"

double chatInputWidth(bool tablet, bool landscape, double screenLongSide) {
    if (tablet) return 370;
    return landscape ? screenLongSide - 110 : 210;
}

ChatFrames chatFrames(const ChatFramesInput& in) {
    ChatFrames f;
    const double H = in.inputHeight;
    const double e = H - 34;
    const double V = in.view.height;
    const double Vw = in.view.width;
    const double X = in.exSpace;
    const double W = chatInputWidth(in.tablet, in.landscape, in.screenLongSide);
    f.inputWidth = W;

    if (in.tablet) {
        const double kb = in.landscape ? in.keyboardL : in.keyboardP;
        if (in.panelOpen) {
            f.attachView = {0, V - kb - 5, 480, kb + 5};
            f.downView = {0, V - 50 - kb - e, 480, e + 50};
            f.chatTable = {0, 40, 480, V - 90 - kb - e};
        } else if (in.keyboardUp) {
            f.attachView = {0, V - kb - 5, 480, kb + 5};
            f.downView = {0, V - 50 - kb - X - e, 480, e + 50};
            f.chatTable = {0, 40, 480, V - 90 - kb - X - e};
        } else {
            f.attachView = {0, V - 5, 480, 221};
            f.downView = {0, V - 50 - e, 480, e + 50};
            f.chatTable = {0, 40, 480, V - 90 - e};
        }
    } else {
        // The phone's keyboard and panel heights are fixed numbers here, not keyboardP and
        // keyboardL, and everything stands on the bottom of the screen's view, whatever the
        // bars above it take. The history ends where the bar begins, so its newest message
        // stands whole above the bar, wherever the bar and the keyboard are.
        const double kb = in.landscape ? 162 : 216;
        const double panel = in.landscape ? 167 : 221;
        const double width = in.landscape ? in.screenLongSide : 320;
        double down = V - 50 - e;
        if (in.panelOpen) down = V - 50 - kb - e;
        else if (in.keyboardUp) down = V - 50 - kb - X - e;
        f.attachView = {0, in.panelOpen || in.keyboardUp ? V - panel : V - 5, Vw, panel};
        f.downView = {0, down, width, e + 50};
        f.chatTable = {0, 0, width, down};
    }
    f.clippingView = {39, 17, W, H - 8};
    f.messageBackground = {42, 16, W - 5, e + 29};
    return f;
}
