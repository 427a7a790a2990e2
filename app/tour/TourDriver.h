#pragma once
// What a tour step can do to the running program. Every action goes through the same input
// path as the mouse in a window (synthetic touches on the key window, text into the first
// responder), so a step exercises what a person would. Each action answers false, with the
// reason in `lastError()`, when it could not be done; the step then fails and the tour says so.
#include <functional>
#include <string>

#include "platform/core/Device.h"
#include "platform/core/Json.h"
#include "platform/gfx/Geometry.h"

namespace tour {

class Driver {
public:
    virtual ~Driver() = default;

    // Taps the front-most visible view whose accessibility label, title or text equals `label`.
    virtual bool tap(const std::string& label) = 0;
    // Taps a point in window coordinates of the key window.
    virtual bool tapAt(gfx::Point p) = 0;
    // Holds a finger on the view named as for tap() long enough for a long press.
    virtual bool longPress(const std::string& label) = 0;
    // Drags one finger from `from` to `to` over `seconds`, in window coordinates.
    virtual bool swipe(gfx::Point from, gfx::Point to, double seconds) = 0;
    // Puts one finger down at `from` and moves it to `to` over `seconds`, keeping it down, so
    // the picture shows the drag in progress; release() lifts it there.
    virtual bool hold(gfx::Point from, gfx::Point to, double seconds) = 0;
    virtual bool release() = 0;
    // Types text into the first responder, as the keyboard would ("\n" is the return key).
    virtual bool type(const std::string& text) = 0;
    // Turns the device and the interface.
    virtual bool rotate(core::Orientation orientation) = 0;
    // Runs the main loop until the notification is posted (or was posted since the step began).
    virtual bool waitForNotification(const std::string& name, double timeout) = 0;
    // Runs the main loop until a log line containing `fragment` appears (or appeared since the
    // step began).
    virtual bool waitForLog(const std::string& fragment, double timeout) = 0;
    // Runs the main loop until a visible view carries `label` as for tap().
    virtual bool waitForView(const std::string& label, double timeout) = 0;
    // Runs the main loop until `condition` holds; `what` names it in the failure.
    virtual bool waitUntil(const std::string& what, const std::function<bool()>& condition, double timeout) = 0;
    // Runs the main loop for a while: animations finish, answers arrive.
    virtual void wait(double seconds) = 0;
    // Asks the built-in service simulator to act as the world would (its control actions:
    // "message" from another member, "online", "typing", ...); false when it refused.
    virtual bool simulate(const std::string& action, const core::Json& body) = 0;

    virtual core::Idiom idiom() const = 0;
    virtual core::Orientation orientation() const = 0;
    virtual const std::string& lastError() const = 0;
};

}  // namespace tour
