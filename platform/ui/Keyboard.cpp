#include "platform/ui/Keyboard.h"

#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Screen.h"

namespace ui {

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

double Keyboard::heightFor(core::Idiom idiom, core::Orientation o) {
    bool landscape = core::isLandscape(o);
    if (idiom == core::Idiom::Tablet) return landscape ? 352 : 264;
    return landscape ? 162 : 216;
}

Rect Keyboard::shownFrame() const {
    auto profile = core::Device::profile();
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation(profile->orientation);
    double h = heightFor(profile->idiom, profile->orientation);
    return {0, screen.height() - h, screen.width(), h};
}

Rect Keyboard::hiddenFrame() const {
    Rect shown = shownFrame();
    return shown.offset(0, shown.height());
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::show() {
    if (visible_) return;
    visible_ = true;
    announce(kKeyboardWillShowNotification, kKeyboardDidShowNotification, hiddenFrame(), shownFrame());
}

void Keyboard::hide() {
    if (!visible_) return;
    visible_ = false;
    announce(kKeyboardWillHideNotification, kKeyboardDidHideNotification, shownFrame(), hiddenFrame());
}

void Keyboard::announce(const char* will, const char* did, const Rect& begin, const Rect& end) {
    nlohmann::json info = {{kKeyboardFrameBeginUserInfoKey, rectToJson(begin)},
                           {kKeyboardFrameEndUserInfoKey, rectToJson(end)},
                           {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                           {kKeyboardAnimationCurveUserInfoKey, 7}};
    auto& loop = core::RunLoop::main();
    if (didTimer_) loop.cancelTimer(didTimer_);
    core::NotificationCenter::defaultCenter().post(will, nullptr, info);
    didTimer_ = loop.addTimer(kAnimationDuration, 0, [this, name = std::string(did), info] {
        didTimer_ = 0;
        core::NotificationCenter::defaultCenter().post(name, nullptr, info);
    });
}

}  // namespace ui
