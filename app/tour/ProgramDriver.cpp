#include "app/tour/ProgramDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include <cairo.h>
#include <time.h>

#include "SDK/transport/TamorNetworkActivityIndicatorManager.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ButtonSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TypeText.h"
#include "platform/ui/Window.h"
#include "views/TamorImageLoader.h"

namespace tour {

namespace {

// The tour's finger, apart from the mouse's and the wheel's.
constexpr int kFinger = 7;
// Long enough for a long press to be recognised.
constexpr double kLongPress = 0.8;
// A display frame: the step by which waits move the main loop's clock while the program is idle.
constexpr double kFrame = 1.0 / 60;
// The real time an idle frame still gives the other threads (the cache, the JSON queue, the
// decoders) to hand a result to the main loop; one that does makes the frame a busy one.
constexpr double kFrameGrace = 0.002;

// Requests and pictures on their way arrive in real time.
bool answersOnTheirWay() {
    return TamorNetworkActivityIndicatorManager::sharedManager().activityCount() > 0 ||
           TamorImageLoader::Instance()->pendingLoadCount() > 0;
}

// Every log line since the current step began (lines come from any thread).
struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;
};
LogLines& logLines() {
    static auto* l = new LogLines;
    return *l;
}
void captureLine(core::LogLevel, const std::string& line) {
    auto& l = logLines();
    std::lock_guard lock(l.mutex);
    l.lines.push_back(line);
}

bool visible(const ui::View& v) { return !v.isHidden() && v.alpha() > 0.01; }

// The rectangle, in the view's coordinates, of whatever part of v carries the label.
std::optional<ui::Rect> carries(ui::View& v, const std::string& label) {
    if (auto* l = dynamic_cast<ui::Label*>(&v); l && l->text() == label) return v.bounds();
    if (auto* b = dynamic_cast<ui::Button*>(&v); b && b->currentTitle() == label) return v.bounds();
    if (auto* f = dynamic_cast<ui::TextField*>(&v); f && (f->text() == label || f->placeholder() == label))
        return v.bounds();
    if (auto* bar = dynamic_cast<ui::TabBar*>(&v)) {
        for (std::size_t i = 0; i < bar->items().size(); ++i)
            if (bar->items()[i] && bar->items()[i]->title() == label) return bar->rectForItemAtIndex(static_cast<int>(i));
    }
    // Alerts and action sheets draw their own buttons.
    if (auto* sheet = dynamic_cast<ui::ButtonSheet*>(&v)) {
        for (int i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == label) return sheet->buttonRectAtIndex(i);
    }
    return std::nullopt;
}

// Front-most first: later subviews are drawn over earlier ones.
std::optional<ui::Point> findIn(ui::View& v, const std::string& label, const ui::Window& window) {
    if (!visible(v)) return std::nullopt;
    auto subviews = v.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto p = findIn(**it, label, window)) return p;
    auto r = carries(v, label);
    if (!r) return std::nullopt;
    ui::Rect inWindow = v.convertRectToView(*r, nullptr);
    ui::Point p{inWindow.midX() + window.frame().x(), inWindow.midY() + window.frame().y()};
    gfx::Size screen = ui::screenSize();
    if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) return std::nullopt;
    return p;
}


double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

bool ProgramDriver::samePixels(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    cairo_surface_t* sa = a.surface();
    cairo_surface_t* sb = b.surface();
    const int stride = cairo_image_surface_get_stride(sa);
    if (stride != cairo_image_surface_get_stride(sb)) return false;
    return std::memcmp(cairo_image_surface_get_data(sa), cairo_image_surface_get_data(sb),
                       static_cast<size_t>(stride) * static_cast<size_t>(a.pixelHeight())) == 0;
}

template <class F>
void ProgramDriver::timed(F&& work) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double busyStart = threadSeconds();
    work();
    const double real = std::chrono::duration<double>(Clock::now() - start).count();
    longest_.real = std::max(longest_.real, real);
    longest_.busy = std::max(longest_.busy, threadSeconds() - busyStart);
    if (turnObserver_) turnObserver_();
}

ProgramDriver::Turn ProgramDriver::takeLongestTurn() {
    Turn t = longest_;
    longest_ = {};
    return t;
}

ProgramDriver::ProgramDriver(std::function<void()> rotated, Control control)
    : rotated_(std::move(rotated)), control_(std::move(control)) {
    core::setLogSink(&captureLine);
    core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
        std::lock_guard lock(mutex_);
        posted_.insert(n.name);
    });
}

ProgramDriver::~ProgramDriver() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    core::setLogSink(nullptr);
}

void ProgramDriver::beginStep() {
    error_.clear();
    {
        std::lock_guard lock(mutex_);
        posted_.clear();
    }
    auto& l = logLines();
    std::lock_guard lock(l.mutex);
    l.lines.clear();
}

bool ProgramDriver::fail(std::string why) {
    error_ = std::move(why);
    return false;
}

std::optional<gfx::Point> ProgramDriver::find(const std::string& label) {
    auto windows = ui::Application::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->layoutIfNeeded();
        if (auto p = findIn(**it, label, **it)) return p;
    }
    return std::nullopt;
}

bool ProgramDriver::tap(const std::string& label) {
    auto p = find(label);
    if (!p) return fail("no visible view carries \"" + label + "\"");
    return tapAt(*p);
}

bool ProgramDriver::tapAt(gfx::Point p) {
    bool taken = false;
    timed([&] { taken = ui::screenTouches::tap(kFinger, p); });
    if (!taken) return fail("nothing takes a touch at " + std::to_string(p.x) + ", " + std::to_string(p.y));
    wait(0.1);
    return true;
}

bool ProgramDriver::longPressAt(gfx::Point p) {
    bool taken = false;
    timed([&] { taken = ui::screenTouches::down(kFinger, p); });
    if (!taken) return fail("nothing takes a touch at " + std::to_string(p.x) + ", " + std::to_string(p.y));
    wait(kLongPress);
    timed([&] { ui::screenTouches::up(kFinger, p); });
    wait(0.1);
    return true;
}

bool ProgramDriver::longPress(const std::string& label) {
    auto p = find(label);
    if (!p) return fail("no visible view carries \"" + label + "\"");
    if (!ui::screenTouches::down(kFinger, *p)) return fail("nothing takes a touch on \"" + label + "\"");
    wait(kLongPress);
    ui::screenTouches::up(kFinger, *p);
    wait(0.1);
    return true;
}

bool ProgramDriver::swipe(gfx::Point from, gfx::Point to, double seconds) {
    return hold(from, to, seconds) && release();
}

bool ProgramDriver::hold(gfx::Point from, gfx::Point to, double seconds) {
    if (held_) return fail("a finger is already down");
    if (!ui::screenTouches::down(kFinger, from)) return fail("nothing takes a touch where the swipe starts");
    held_ = from;
    const int moves = std::max(2, static_cast<int>(std::ceil(seconds * 60)));
    for (int i = 1; i <= moves; ++i) {
        double t = static_cast<double>(i) / moves;
        wait(seconds / moves);
        held_ = gfx::Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        ui::screenTouches::move(kFinger, *held_);
    }
    return true;
}

bool ProgramDriver::release() {
    if (!held_) return fail("no finger is down");
    ui::screenTouches::up(kFinger, *held_);
    held_.reset();
    wait(0.1);
    return true;
}

bool ProgramDriver::type(const std::string& text) {
    if (!ui::typeIntoFirstResponder(text)) return fail("no text input is first responder");
    wait(0.05);
    return true;
}

bool ProgramDriver::rotate(core::Orientation o) {
    ui::Application::sharedApplication().rotateToOrientation(o);
    if (rotated_) rotated_();
    wait(0.1);
    if (core::Device::orientation() != o) return fail("the interface did not turn");
    return true;
}

bool ProgramDriver::runFor(double seconds, const std::function<bool()>& until) {
    // The main loop's clock goes through the wait frame by frame. A frame in which the program
    // only waits for its timers is skipped over at once: the timers still fire in order and at
    // their times on that clock (animations end, a banner hides, a long press is recognised),
    // but the real time between them is not spent. While anything arrives from elsewhere the
    // clock follows real time, so that answers keep their place among the timers.
    auto& loop = core::RunLoop::main();
    using Clock = std::chrono::steady_clock;
    loop.setManualClock(true);
    const double end = loop.now() + seconds;
    bool done = until();
    auto last = Clock::now();
    while (!done && loop.now() < end) {
        const bool waiting = answersOnTheirWay();
        const double grace = waiting ? kFrame : kFrameGrace;
        timed([&] { loop.runOnce(grace); });
        const auto t = Clock::now();
        const double real = std::chrono::duration<double>(t - last).count();
        last = t;
        // Woken early, or kept longer by the work it woke for: something arrived.
        const bool idle = !waiting && real >= grace * 0.9 && real < grace * 3;
        loop.advance(std::min(end - loop.now(), idle ? kFrame : real));
        done = until();
    }
    loop.setManualClock(false);
    return done;
}

bool ProgramDriver::waitForNotification(const std::string& name, double timeout) {
    bool seen = runFor(timeout,
        [&] {
            std::lock_guard lock(mutex_);
            return posted_.count(name) > 0;
        });
    return seen || fail("\"" + name + "\" was not posted within " + std::to_string(timeout) + " s");
}

bool ProgramDriver::waitForLog(const std::string& fragment, double timeout) {
    bool seen = runFor(timeout,
        [&] {
            auto& l = logLines();
            std::lock_guard lock(l.mutex);
            for (auto& line : l.lines)
                if (line.find(fragment) != std::string::npos) return true;
            return false;
        });
    return seen || fail("no log line with \"" + fragment + "\" within " + std::to_string(timeout) + " s");
}

bool ProgramDriver::waitForView(const std::string& label, double timeout) {
    bool seen = runFor(timeout, [&] { return find(label).has_value(); });
    return seen || fail("no visible view carried \"" + label + "\" within " + std::to_string(timeout) + " s");
}

bool ProgramDriver::waitUntil(const std::string& what, const std::function<bool()>& condition, double timeout) {
    return runFor(timeout, condition) || fail(what + " did not happen within " + std::to_string(timeout) + " s");
}

void ProgramDriver::wait(double seconds) {
    runFor(seconds, [] { return false; });
}

bool ProgramDriver::simulate(const std::string& action, const core::Json& body) {
    if (!control_) return fail("no built-in simulator to ask for \"" + action + "\"");
    core::Json answer = control_(action, body);
    if (answer.is_object() && answer.contains("error"))
        return fail("the simulator refused \"" + action + "\": " + core::jsonString(answer, "error"));
    return true;
}

bool ProgramDriver::settle(double timeout) {
    auto& loop = core::RunLoop::main();
    const double end = loop.now() + timeout;
    // Still, and with no picture on its way: a slow download would otherwise land after the
    // picture on one run and before it on another.
    auto loading = [] { return TamorImageLoader::Instance()->pendingLoadCount() > 0; };
    gfx::Image last = ui::screenImage(1);
    while (loop.now() < end) {
        wait(0.25);
        gfx::Image next = ui::screenImage(1);
        if (samePixels(last, next) && !loading()) return true;
        last = next;
    }
    return fail("the screen kept changing for " + std::to_string(timeout) + " s");
}

core::Idiom ProgramDriver::idiom() const { return core::Device::profile()->idiom; }
core::Orientation ProgramDriver::orientation() const { return core::Device::orientation(); }

}  // namespace tour
