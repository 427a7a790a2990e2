#pragma once
// The Driver over the running program: fingers go in through the screen's touch path (the one
// the desktop window's mouse uses), text through the first responder, waits turn the main
// run loop.
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tour/TourDriver.h"
#include "platform/gfx/Image.h"

namespace tour {

class ProgramDriver : public Driver {
public:
    using Control = std::function<core::Json(const std::string& action, const core::Json& body)>;
    ProgramDriver(std::function<void()> rotated, Control control);
    ~ProgramDriver() override;

    bool tap(const std::string& label) override;
    bool tapAt(gfx::Point p) override;
    bool longPress(const std::string& label) override;
    // Holds a finger at a point of the screen long enough for a long press.
    bool longPressAt(gfx::Point p);
    bool swipe(gfx::Point from, gfx::Point to, double seconds) override;
    bool hold(gfx::Point from, gfx::Point to, double seconds) override;
    bool release() override;
    bool type(const std::string& text) override;
    bool rotate(core::Orientation orientation) override;
    bool waitForNotification(const std::string& name, double timeout) override;
    bool waitForLog(const std::string& fragment, double timeout) override;
    bool waitForView(const std::string& label, double timeout) override;
    bool waitUntil(const std::string& what, const std::function<bool()>& condition, double timeout) override;
    void wait(double seconds) override;
    bool simulate(const std::string& action, const core::Json& body) override;

    core::Idiom idiom() const override;
    core::Orientation orientation() const override;
    const std::string& lastError() const override { return error_; }

    // A new step begins: what was posted and logged before no longer counts.
    void beginStep();
    // Runs the loop until two pictures of the screen a moment apart are equal (at most
    // `timeout` seconds); false when it kept changing.
    bool settle(double timeout);

    // Where the front-most visible view carrying `label` (text, title, placeholder, a tab's or
    // an alert button's title) sits, in screen points.
    static std::optional<gfx::Point> find(const std::string& label);
    // Whether two pictures of the screen are the same to the pixel.
    static bool samePixels(const gfx::Image& a, const gfx::Image& b);

    // The longest single turn of the main loop (or touch delivered) since the last call, in
    // real seconds and in seconds of the main thread's processor time.
    struct Turn {
        double real = 0;
        double busy = 0;
    };
    Turn takeLongestTurn();
    // Called after every turn of the main loop the driver runs (a watchdog's heartbeat).
    void setTurnObserver(std::function<void()> observer) { turnObserver_ = std::move(observer); }

private:
    bool fail(std::string why);
    // Runs the main loop until `until` holds or `seconds` have passed on its clock.
    bool runFor(double seconds, const std::function<bool()>& until);
    std::function<void()> rotated_;
    Control control_;
    std::string error_;
    mutable std::mutex mutex_;
    std::set<std::string> posted_;
    std::optional<gfx::Point> held_;  // where a held finger is
    // Times a piece of main-thread work into longest_.
    template <class F>
    void timed(F&& work);
    Turn longest_;
    std::function<void()> turnObserver_;
};

}  // namespace tour
