#include "platform/ui/Screen.h"

#include "platform/ui/Application.h"

namespace ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    auto p = core::Device::profile();
    return {0, 0, p->screenWidth, p->screenHeight};
}

double Screen::scale() const { return core::Device::profile()->scale; }

Rect Screen::boundsForInterfaceOrientation(core::Orientation o) const {
    Rect b = bounds();
    return core::isLandscape(o) ? Rect{0, 0, b.height(), b.width()} : b;
}

Rect Screen::boundsForInterfaceOrientation() const {
    return boundsForInterfaceOrientation(Application::sharedApplication().statusBarOrientation());
}

Rect Screen::applicationFrame() const {
    Rect b = boundsForInterfaceOrientation();
    double bar = Application::sharedApplication().isStatusBarHidden() ? 0 : Application::kStatusBarHeight;
    return {0, bar, b.width(), b.height() - bar};
}

}  // namespace ui
