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
            f.chatTable = {0, 40, 480, V - 80 - kb - e - 1};
        } else if (in.keyboardUp) {
            f.attachView = {0, V - kb - 5, 480, kb + 5};
            f.downView = {0, V - 50 - kb - X - e, 480, e + 50};
            f.chatTable = {0, 40, 480, V - 80 - kb - X - e - 1};
        } else {
            f.attachView = {0, V - 5, 480, 221};
            f.downView = {0, V - 50 - e, 480, e + 50};
            f.chatTable = {0, 40, 480, V - 80 - e - 1};
        }
    } else if (!in.landscape) {
        // The phone's keyboard and panel heights are fixed numbers here, not keyboardP.
        const double A = in.appFrameHeight;
        if (in.panelOpen) {
            f.attachView = {0, A - 44 - 221, Vw, 221};
            f.downView = {0, A - 44 - 50 - 216 - e, 320, e + 50};
            f.chatTable = {0, 0, 320, A - 44 - 40 - 216 - e - 1};
        } else if (in.keyboardUp) {
            f.attachView = {0, A - 44 - 221, Vw, 221};
            f.downView = {0, A - 44 - 50 - 216 - X - e, 320, e + 50};
            f.chatTable = {0, 0, 320, A - 44 - 40 - 216 - X - e - 1};
        } else {
            f.attachView = {0, A - 44 - 5, Vw, 221};
            f.downView = {0, A - 44 - 50 - e, 320, e + 50};
            f.chatTable = {0, 0, 320, A - 44 - 40 - e - 1};
        }
    } else {
        const double B = in.screenLongSide;
        if (in.panelOpen) {
            f.attachView = {0, 101, Vw, 167};
            f.downView = {0, 56 - e, B, e + 50};
            f.chatTable = {0, 0, B, 64 - e + 1};
        } else if (in.keyboardUp) {
            f.attachView = {0, 101, Vw, 167};
            f.downView = {0, 56 - X - e, B, e + 50};
            f.chatTable = {0, 0, B, 64 - X - e + 1};
        } else {
            f.attachView = {0, 263, Vw, 167};
            f.downView = {0, 218 - e, B, e + 50};
            f.chatTable = {0, 0, B, 226 - e + 1};
        }
    }
    f.clippingView = {39, 17, W, H - 8};
    f.messageBackground = {42, 16, W - 5, e + 29};
    return f;
}
