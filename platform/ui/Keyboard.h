#pragma once
// The on-screen keyboard. It shows when a text input becomes first responder and hides when
// the last one resigns, as a view of keys (keyboardView) in a window of its own at
// kWindowLevelKeyboard, along the bottom of the screen in the current interface orientation.
// Heights: phone 216 portrait and 162 landscape, tablet 264 portrait and 352 landscape.
//
// Notifications, on the default notification centre with no object: will-show and will-hide
// at once, did-show and did-hide after the animation duration on the main run loop. Their
// frames are in the screen's fixed portrait coordinates, as a phone reports them: in
// landscape the keyboard is a strip along a long side, so its frame's width is the keyboard's
// height (landscape right along the left edge, x 0; landscape left along the right edge). Use
// interfaceRectFromScreenRect for the rectangle in the turned interface. When the interface
// turns while the keyboard is up, will-show and did-show go out again with the old and new
// frames (inside the rotation, between will-rotate and did-rotate).
//
// Interactive drag: an owner may move keyboardView down inside its window (its frame y is
// then the distance it was dragged; 0 is its place). endInteractiveDrag hides the keyboard
// when the view stands away from its place and leaves it up otherwise; a hide from a dragged
// position starts its begin frame where the keys stand. The view goes back to its place the
// next time the keyboard shows.
//
// Typing: insertText, deleteBackward, returnKey and the edit actions below are the one way
// keys reach the text input that is first responder. The on-screen keys call them, and a
// desktop window calls them for its key presses.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Device.h"
#include "platform/ui/Types.h"

namespace ui {

class View;
class Window;
class TextInput;

inline constexpr const char* kKeyboardWillShowNotification = "ui.keyboardWillShow";
inline constexpr const char* kKeyboardDidShowNotification = "ui.keyboardDidShow";
inline constexpr const char* kKeyboardWillHideNotification = "ui.keyboardWillHide";
inline constexpr const char* kKeyboardDidHideNotification = "ui.keyboardDidHide";
// User-info keys: frames as rectToJson, the duration in seconds, the curve as a number.
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "frameBegin";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "frameEnd";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "animationDuration";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "animationCurve";

// Above the screens and the status bar, below alerts.
inline constexpr double kWindowLevelKeyboard = 1500;

class Keyboard {
public:
    static constexpr double kAnimationDuration = 0.25;
    static Keyboard& shared();

    static double heightFor(core::Idiom idiom, core::Orientation orientation);
    // Between the turned interface's coordinates and the screen's portrait ones.
    static Rect screenRectFromInterfaceRect(const Rect& r, core::Orientation o);
    static Rect interfaceRectFromScreenRect(const Rect& r, core::Orientation o);

    bool isVisible() const { return visible_; }
    // Where the keyboard is (shown) or would be (hidden) now, in interface coordinates.
    Rect frame() const;
    void show();
    void hide();

    // The view of the keys inside the keyboard's window; empty until the keyboard first
    // shows. The window is its host: its frame's origin is (0, 0) when in place.
    std::shared_ptr<View> keyboardView() const;
    std::shared_ptr<Window> window() const;
    // How far keyboardView stands below its place (0 when in place or absent).
    double interactiveOffset() const;
    // The end of an interactive drag: hides the keyboard (the first responder resigns) when
    // the view was left away from its place; answers whether it hid.
    bool endInteractiveDrag();

    // --- Keys, for the first responder when it is a text input. Each answers false when
    // none is (the key then does nothing).
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool returnKey();
    bool copy();
    bool cut();
    bool paste();
    bool selectAll();
    // The text input that is first responder, if any.
    static std::shared_ptr<TextInput> focusedInput();

    // Called by Application when the interface has turned from `old`.
    void interfaceDidTurn(core::Orientation old);
    // Hidden at once without notifications, the drag undone (for tests).
    void resetForTesting();

private:
    Keyboard() = default;
    Rect shownFrame(core::Orientation o) const;
    Rect hiddenFrame(core::Orientation o) const;
    // Where the keys stand now, in interface coordinates (the drag included).
    Rect currentFrame() const;
    void ensureWindow();
    void announce(const char* will, const char* did, const Rect& begin, const Rect& end);

    bool visible_ = false;
    std::uint64_t didTimer_ = 0;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> keys_;
};

}  // namespace ui
