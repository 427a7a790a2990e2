#pragma once
// A finger on the screen as the desktop window's mouse puts it: through the screen's touch
// path, at the place a view shows on screen now. Header-only, for suites that link the ui.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/TypeText.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace fingers {

constexpr int kFinger = 11;

// A point of a view (in its own coordinates) on the screen, once the screen is laid out as a
// picture of it would show it.
inline ui::Point onScreen(const ui::View& view, ui::Point p) {
    ui::screenSignature();  // lays every window out, as the window's next frame does
    const ui::Rect inWindow = view.convertRectToView({p.x, p.y, 0, 0}, nullptr);
    ui::Point at{inWindow.x(), inWindow.y()};
    if (auto window = view.window()) {
        at.x += window->frame().x();
        at.y += window->frame().y();
    }
    return at;
}

inline ui::Point centreOf(const ui::View& view) {
    const ui::Rect b = view.bounds();
    return onScreen(view, {b.midX(), b.midY()});
}

inline void settle(double seconds = 0.1) { core::RunLoop::main().runUntil([] { return false; }, seconds); }

// Down and up at a point; false when nothing takes a touch there.
inline bool tapAt(ui::Point p) {
    const bool taken = ui::screenTouches::tap(kFinger, p);
    settle();
    return taken;
}

inline bool tap(const ui::View& view) { return tapAt(centreOf(view)); }

// One finger from `from` to `to` over `seconds`, moving sixty times a second, then lifted.
inline bool drag(ui::Point from, ui::Point to, double seconds) {
    if (!ui::screenTouches::down(kFinger, from)) return false;
    const int moves = std::max(2, static_cast<int>(std::ceil(seconds * 60)));
    ui::Point at = from;
    for (int i = 1; i <= moves; ++i) {
        const double t = static_cast<double>(i) / moves;
        settle(seconds / moves);
        at = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        ui::screenTouches::move(kFinger, at);
    }
    ui::screenTouches::up(kFinger, at);
    settle();
    return true;
}

// Keys into whatever has the keyboard, as the window sends typed text.
inline bool type(const std::string& text) {
    const bool taken = ui::typeIntoFirstResponder(text);
    settle(0.05);
    return taken;
}

}  // namespace fingers
