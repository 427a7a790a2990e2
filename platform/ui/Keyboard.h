#pragma once
// The on-screen keyboard, simulated: it shows when a text input becomes first responder and
// hides when the last one resigns, announcing both through the default notification centre
// with its frames (in the current interface orientation's screen coordinates) and the
// animation duration. The did-notifications follow after the duration on the main run loop.
// Heights: phone 216 portrait and 162 landscape, tablet 264 portrait and 352 landscape.
#include <cstdint>

#include "platform/core/Device.h"
#include "platform/ui/Types.h"

namespace ui {

inline constexpr const char* kKeyboardWillShowNotification = "ui.keyboardWillShow";
inline constexpr const char* kKeyboardDidShowNotification = "ui.keyboardDidShow";
inline constexpr const char* kKeyboardWillHideNotification = "ui.keyboardWillHide";
inline constexpr const char* kKeyboardDidHideNotification = "ui.keyboardDidHide";
// User-info keys: frames as rectToJson, the duration in seconds, the curve as a number.
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "frameBegin";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "frameEnd";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "animationDuration";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "animationCurve";

class Keyboard {
public:
    static constexpr double kAnimationDuration = 0.25;
    static Keyboard& shared();

    static double heightFor(core::Idiom idiom, core::Orientation orientation);

    bool isVisible() const { return visible_; }
    // Where the keyboard is (shown) or would be (hidden) now.
    Rect frame() const;
    void show();
    void hide();

private:
    Rect shownFrame() const;
    Rect hiddenFrame() const;
    void announce(const char* will, const char* did, const Rect& begin, const Rect& end);
    bool visible_ = false;
    std::uint64_t didTimer_ = 0;
};

}  // namespace ui
