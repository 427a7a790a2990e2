#include "app/crawl/Crawler.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "app/crawl/Controls.h"
#include "app/crawl/CrawlReport.h"
#include "app/crawl/Reviewed.h"
#include "app/crawl/ScreenState.h"
#include "app/tour/ProgramDriver.h"
#include "app/tour/TourScreens.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/ButtonSheet.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"

namespace crawl {

namespace {

// Screens opened from a main screen are crawled, and those opened from them; what a screen at
// the last depth opens is recorded but not crawled. Overlays (alerts, sheets) count one less.
constexpr int kMaxDepth = 2;
// Per screen, in reading order: rows and links past these are like the ones before them.
constexpr int kMaxTargets = 14;
constexpr int kMaxRows = 3;
constexpr int kMaxLinks = 3;
// Taps from each main screen, on it and on the screens it opens.
constexpr int kMaxTapsPerRoot = 18;
// How long a tap's consequences may take to settle on screen.
constexpr double kSettle = 3;
// A screen sliding in or out takes input again only once it stands: the picture settles at
// once (nothing moves in between), so the crawl waits at least this after each tap, as a
// person would.
constexpr double kTransition = ui::kModalTransitionDuration + 0.1;
// A turn of the main loop that keeps its thread busy this long stopped answering.
constexpr double kBusyLimit = 2;
// A turn this long in real time stopped answering whatever the load of the machine.
constexpr double kStallLimit = 10;
// No turn at all for this long: the main loop hangs; the watchdog ends the process.
constexpr double kHangLimit = 30;
// A banner or loading window goes away on its own within this.
constexpr double kOverlayFades = 6;

using Clock = std::chrono::steady_clock;

// Controls that destroy what the crawl still walks through.
bool destroys(const std::string& label) {
    using core::Strings;
    return label.starts_with(Strings::localized("Delete")) || label == Strings::localized("Logout") ||
           label == Strings::localized("RemoveFriend") || label == Strings::localized("LeaveGroup") ||
           label == Strings::localized("RemoveSubscribe");
}

// Ends the process when the main loop gives no sign of life for kHangLimit.
class Watchdog {
public:
    Watchdog() : thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void beat() { last_.store(Clock::now().time_since_epoch().count()); }

private:
    void watch() {
        beat();
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return done_; })) {
            const auto last = Clock::time_point(Clock::duration(last_.load()));
            if (std::chrono::duration<double>(Clock::now() - last).count() > kHangLimit) {
                core::logError("crawl: failed: the main loop stopped answering for " +
                               std::to_string(static_cast<int>(kHangLimit)) + " s");
                std::_Exit(3);
            }
        }
    }
    std::atomic<Clock::rep> last_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

struct Step {
    std::string key;
    bool longPress = false;
};

std::string pathText(const std::vector<Step>& path) {
    std::string s;
    for (const auto& p : path) s += (s.empty() ? "" : " → ") + p.key;
    return s;
}

class Crawl {
public:
    Crawl(tour::ProgramDriver& driver, const CrawlOptions& options, CrawlReport& report)
        : d_(driver), options_(options), report_(report), start_(Clock::now()) {}

    void run() {
        d_.settle(8);
        // A question asked at the first start stands over everything; it is answered first.
        rootTaps_ = 0;
        for (int i = 0; i < 3 && currentState().hasOverlay(); ++i) {
            const ScreenState now = currentState();
            std::vector<Step> none;
            crawlScreen(none, kMaxDepth);
            if (currentState().hasOverlay() && !leaveOverlay(now)) break;
        }
        // The main screens: the phone's tabs, the tablet's menu rows, as they are at the start.
        std::vector<Target> roots;
        for (auto& t : targetsOnScreen())
            if (t.navigation) roots.push_back(t);
        if (roots.empty()) {
            report_.failure("no main screen to start from: no tab bar and no menu");
            return;
        }
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (remaining() <= 0) {
                report_.note("the time bound ended the crawl before " + roots[i].key() + " and what follows it");
                break;
            }
            rootTaps_ = 0;
            std::vector<Step> path{{roots[i].key(), false}};
            if (!atRoot(path)) {
                report_.failure("cannot open the main screen " + roots[i].key());
                continue;
            }
            crawlScreen(path, 0);
        }
    }

private:
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    double remaining() const { return options_.budget - elapsed(); }
    // The crawl is bounded by its number of taps, so that each run reaches the same controls;
    // the time bound only cuts it short on a machine far slower than planned for.
    bool boundReached() const { return rootTaps_ >= kMaxTapsPerRoot || remaining() <= 0; }

    struct Outcome {
        std::string what;  // "nothing" when nothing followed
        ScreenState after;
        bool newScreen = false;  // a screen or overlay to crawl
    };

    // The method calls the service received since the last look, by name.
    std::vector<std::string> newRequests() {
        std::vector<std::string> names;
        if (!options_.control) return names;
        core::Json answer = options_.control("received", {{"since", seq_}});
        if (answer.contains("last") && answer["last"].is_number()) seq_ = answer["last"].get<std::uint64_t>();
        if (answer.contains("calls") && answer["calls"].is_array())
            for (const auto& c : answer["calls"]) {
                const std::string kind = core::jsonString(c, "kind");
                if (kind == "longpoll") continue;
                names.push_back(kind == "method" ? core::jsonString(c, "name") : kind);
            }
        return names;
    }

    void checkTurns(const std::string& what) {
        auto turn = d_.takeLongestTurn();
        if (turn.busy > kBusyLimit || turn.real > kStallLimit)
            report_.failure("the main loop stopped answering for " + std::to_string(turn.real) + " s (" +
                            std::to_string(turn.busy) + " s busy) after " + what);
        else if (turn.real > kBusyLimit)
            report_.note("a slow turn of " + std::to_string(turn.real) + " s (" + std::to_string(turn.busy) +
                         " s busy, the rest waiting for the processor) after " + what);
    }

    bool touch(const Target& t) {
        d_.beginStep();
        const bool ok = t.longPress ? d_.longPressAt(t.at) : d_.tapAt(t.at);
        d_.wait(kTransition);
        d_.settle(kSettle);
        return ok;
    }

    Outcome tapAndSee(const Target& t, const ScreenState& before) {
        newRequests();
        const gfx::Image picture = ui::screenImage(1);
        Outcome o;
        if (!touch(t)) {
            o.what = "nothing takes the touch";
            o.after = currentState();
            return o;
        }
        checkTurns(before.screen + " | " + t.key());
        o.after = currentState();
        std::string change = stateChange(before, o.after);
        auto requests = newRequests();
        std::string asked;
        for (const auto& r : requests)
            if (asked.find(r) == std::string::npos) asked += (asked.empty() ? "" : ", ") + r;
        if (!change.empty()) {
            o.what = change;
            o.newScreen = o.after.overlays.size() > before.overlays.size() || o.after.depth > before.depth ||
                          (!o.after.presented.empty() && o.after.presented != before.presented) ||
                          o.after.screen != before.screen;
        } else if (!tour::ProgramDriver::samePixels(picture, ui::screenImage(1))) {
            o.what = "changed the screen";
        }
        if (!asked.empty()) o.what += (o.what.empty() ? "" : "; ") + std::string("asked the service: ") + asked;
        if (o.what.empty()) o.what = "nothing";
        return o;
    }

    void record(const ScreenState& state, const Target& t, const Outcome& o, const std::vector<Step>& path) {
        Tapped tap{state.describe(), t.key(), o.what, {}, pathText(path)};
        if (o.what == "nothing" || o.what == "nothing takes the touch") {
            tap.reviewed = reviewedDeadEnd(state.front(), t.kind, t.label);
            if (tap.reviewed.empty())
                report_.failure("a tap that does nothing: " + state.describe() + " | " + t.key() + " (steps: " +
                                (path.empty() ? "" : pathText(path) + " → ") + t.key() + ")");
        }
        report_.tapped(std::move(tap));
    }

    // Where a target belongs: the screen in front or an overlay, or the shell around them (a
    // tablet's menu, the phone's tab bar), which is tapped once for all screens.
    static std::string owner(const ScreenState& state, const Target& t) { return t.shell ? "shell" : state.screenKey(); }

    std::vector<Target> chooseTargets(const ScreenState& state) {
        std::vector<Target> chosen;
        int rows = 0, links = 0;
        for (auto& t : targetsOnScreen()) {
            if (t.navigation) continue;  // the main screens are crawled each from the start
            if (t.selected) continue;    // chosen already
            if (state.hasOverlay() && !t.overlay) continue;  // under the alert, sheet or menu
            if (tablet_ && !t.overlay && !t.shell && !inFront(state, t)) continue;  // a pane before: crawled there
            if (t.kind == "row" && ++rows > kMaxRows) continue;
            if (t.kind == "link" && ++links > kMaxLinks) continue;
            if (tapped_.count(owner(state, t) + "|" + t.key())) continue;
            chosen.push_back(std::move(t));
            if (static_cast<int>(chosen.size()) >= kMaxTargets) break;
        }
        return chosen;
    }

    static bool inFront(const ScreenState& state, const Target& t) {
        auto view = t.view.lock();
        auto front = state.frontView.lock();
        return !front || (view && (view == front || view->isDescendantOfView(front.get())));
    }

    std::optional<Target> findAgain(const std::string& key) {
        for (auto& t : targetsOnScreen())
            if (t.key() == key) return t;
        return std::nullopt;
    }

    void crawlScreen(const std::vector<Step>& path, int depth) {
        const ScreenState state = currentState();
        // A main screen is crawled from each of its tabs or rows: one screen may show several
        // (the tablet's Photos, Music and Videos rows); a screen further in, once.
        const std::string visit = depth == 0 && !path.empty() ? state.screenKey() + " from " + path.front().key : state.screenKey();
        if (!visited_.insert(visit).second) return;
        report_.screen(state.describe(), pathText(path));
        for (const auto& planned : chooseTargets(state)) {
            if (boundReached()) {
                report_.note((remaining() <= 0 ? "the time bound" : "the bound on taps") + std::string(" left controls of ") +
                             state.describe() + " untapped");
                return;
            }
            auto t = findAgain(planned.key());
            if (!t) continue;  // gone since the screen was rebuilt (a row scrolled away)
            const std::string mark = owner(state, *t) + "|" + t->key();
            if (!tapped_.insert(mark).second) continue;
            if (const std::string why = reviewedLockingControl(state.front(), t->kind, t->label); !why.empty()) {
                report_.tapped({state.describe(), t->key(), "not tapped: it opens a window no input leaves", why,
                                pathText(path)});
                continue;
            }
            if (t->sheetButton && !t->cancel && (t->destructive || destroys(t->label))) {
                report_.note(state.describe() + ": " + t->key() + " not tapped: it destroys; answered with Cancel");
                continue;
            }
            auto outcome = tapAndSee(*t, state);
            ++rootTaps_;
            lastTap_ = *t;
            retapped_ = false;
            const std::vector<Step> next = [&] {
                auto p = path;
                p.push_back({t->key(), t->longPress});
                return p;
            }();
            record(state, *t, outcome, path);
            if (outcome.newScreen) {
                const bool overlay = outcome.after.overlays.size() > state.overlays.size();
                if (destroys(t->label) && overlay) {
                    report_.note(state.describe() + ": " + t->key() + " asked to confirm; answered with Cancel");
                } else if (depth < kMaxDepth || (overlay && depth <= kMaxDepth)) {
                    crawlScreen(next, depth + 1);
                }
            }
            if (path.empty()) return;  // a question asked once, at the start
            if (!returnTo(state, path)) {
                report_.note("could not come back to " + state.describe() + " after " + t->key() +
                             "; its other controls are left");
                return;
            }
        }
    }

    // Taps the front overlay's way out; false when it has none.
    bool leaveOverlay(const ScreenState& now) {
        const std::string& front = now.overlays.back();
        auto targets = targetsOnScreen();
        if (front.starts_with("alert") || front.starts_with("sheet")) {
            for (const auto& t : targets)
                if (t.sheetButton && t.cancel) return touch(t);
            int buttons = 0;
            const Target* only = nullptr;
            for (const auto& t : targets)
                if (t.sheetButton) ++buttons, only = &t;
            if (buttons == 1) return touch(*only);
            return buttons > 0 && tapBesideSheet();
        }
        if (front == "popover" || front.find("Menu") != std::string::npos) {
            // Its own way out first; when that does nothing, the dimmed area around it.
            for (const char* key : {"Cancel", "Close", "Back", "Done"})
                for (const auto& t : targets)
                    if (t.overlay && t.kind == "button" && t.label == core::Strings::localized(key)) {
                        touch(t);
                        if (currentState().key() != now.key()) return true;
                    }
            // The dimmed area around a popover puts it away.
            for (const auto& t : targets)
                if (t.overlay && t.kind == "tap" && t.label == "Window") return touch(t);
            // Outside it, in the corner away from the bars.
            const gfx::Size screen = ui::screenSize();
            d_.beginStep();
            d_.tapAt({screen.width - 4, screen.height / 2});
            d_.wait(kTransition);
            d_.settle(kSettle);
            return true;
        }
        // A banner or a loading window goes by itself.
        d_.wait(kOverlayFades);
        return true;
    }

    // A sheet beside its anchor on the tablet has no Cancel: a tap on the dimmed area beside it
    // puts it away, as a popover goes.
    bool tapBesideSheet() {
        auto sheets = ui::ButtonSheet::visibleSheets();
        if (sheets.empty()) return false;
        auto& sheet = *sheets.back();
        auto window = sheet.window();
        if (!window) return false;
        const ui::Rect r = sheet.convertRectToView(sheet.bounds(), nullptr);
        const gfx::Size screen = ui::screenSize();
        const double x = r.midX() + window->frame().x() > screen.width / 2 ? 4 : screen.width - 4;
        d_.beginStep();
        d_.tapAt({x, screen.height / 2});
        d_.wait(kTransition);
        d_.settle(kSettle);
        return true;
    }

    // Taps a presented screen's or a pushed screen's way back; false when there is none.
    bool leaveScreen(const ScreenState& now, const ScreenState& target) {
        using core::Strings;
        auto targets = targetsOnScreen();
        if (now.keyboard && !target.keyboard && now.presented == target.presented) {
            // Typing ends with the field's Cancel (a search), else with leaving the screen; a
            // presented screen to leave is left by its own way out below.
            for (const auto& t : targets)
                if (t.kind == "button" && !t.overlay && t.label == Strings::localized("Cancel")) {
                    touch(t);
                    if (currentState().key() != now.key()) return true;
                    break;  // a Cancel that does nothing: the screen's other ways out
                }
            targets = targetsOnScreen();
        }
        if (!now.presented.empty() && now.presented != target.presented) {
            const std::string known = reviewedLock(now.presented);
            for (int round = 0; round < 2; ++round) {
                for (const char* key : {"Cancel", "Close", "Done", "Back"})
                    for (const auto& t : targets)
                        if (t.kind == "button" && t.label == Strings::localized(key))
                            if (leavesBy(t, now) || known.empty()) return true;
                // The last tap may have put the bars away (a photo shown alone): a second brings
                // them and their way out.
                if (round > 0 || !lastTap_ || retapped_) break;
                retapped_ = true;
                touch(*lastTap_);
                targets = targetsOnScreen();
            }
            if (!known.empty()) {
                // A reviewed screen whose way out does nothing yet: closed as its button should.
                if (auto shown = tour::presentedScreen(); shown && shown->presentingViewController()) {
                    report_.note(now.presented + " left without input: " + known);
                    shown->presentingViewController()->dismissViewControllerAnimatedCompletion(false);
                    d_.settle(kSettle);
                    return true;
                }
            }
            return false;
        }
        if (now.depth > target.depth || now.screen != target.screen) {
            // The title bar's back button, front-most first; else a screen's own Back.
            auto windows = ui::Application::sharedApplication().windows();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                if (auto back = backButtonIn(**it)) {
                    Target t;
                    t.kind = "back";
                    const ui::Rect r = back->convertRectToView(back->bounds(), nullptr);
                    t.at = {r.midX() + (*it)->frame().x(), r.midY() + (*it)->frame().y()};
                    return touch(t);
                }
            }
            for (const auto& t : targets)
                if (t.kind == "button" && t.label == Strings::localized("Back")) return touch(t);
            // A screen's own bar: its back button is the left-most at the top.
            const Target* left = nullptr;
            for (const auto& t : targets)
                if (t.kind == "button" && !t.overlay && !t.shell && t.at.y < 70 && t.at.x < 110 &&
                    (!left || t.at.x < left->at.x))
                    left = &t;
            if (left) return touch(*left);
        }
        // The last tap may have put the bars away (a photo shown alone): a second brings them.
        if (lastTap_ && !retapped_) {
            retapped_ = true;
            return touch(*lastTap_);
        }
        return false;
    }

    // Taps a presented screen's way out; true when the screen went. A way out that asks first
    // (throw the draft away?) is answered as a member who leaves does: with its one button that
    // is not the cancel one.
    bool leavesBy(const Target& t, const ScreenState& now) {
        touch(t);
        const ScreenState after = currentState();
        if (after.presented != now.presented) return true;
        if (after.overlays.size() <= now.overlays.size() || !after.overlays.back().starts_with("alert")) return false;
        std::optional<Target> confirm;
        int others = 0;
        for (const auto& a : targetsOnScreen())
            if (a.sheetButton && !a.cancel) confirm = a, ++others;
        if (others != 1) {
            leaveOverlay(after);
            return false;
        }
        report_.note(now.describe() + ": " + t.key() + " asked to confirm leaving; answered with " + confirm->label);
        touch(*confirm);
        return currentState().presented != now.presented;
    }

    static std::shared_ptr<ui::View> backButtonIn(ui::View& v) {
        if (v.isHidden() || v.alpha() <= 0.01) return nullptr;
        if (auto* bar = dynamic_cast<ui::NavigationBar*>(&v); bar && !bar->backButtonTitle().empty() && bar->leftView())
            return bar->leftView();
        auto subs = v.subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            if (auto b = backButtonIn(**it)) return b;
        return nullptr;
    }

    bool returnTo(const ScreenState& target, const std::vector<Step>& path) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            const ScreenState now = currentState();
            if (now.key() == target.key()) return true;
            bool moved = false;
            if (now.overlays.size() > target.overlays.size()) {
                moved = leaveOverlay(now);
                if (!moved) {
                    report_.failure("a window no input can leave: " + now.describe() + " (steps: " + pathText(path) + ")");
                    return false;
                }
            } else {
                moved = leaveScreen(now, target);
            }
            if (!moved) break;
        }
        if (currentState().key() == target.key()) return true;
        if (path.empty()) return false;  // a question asked once, at the start
        // A fresh start of the main screen, then the same taps again.
        if (!atRoot(path)) return false;
        for (std::size_t i = 1; i < path.size(); ++i) {
            auto t = findAgain(path[i].key);
            if (!t) return false;
            touch(*t);
        }
        return currentState().key() == target.key();
    }

    // Opens the path's main screen afresh: closes what lies over it, then taps its tab or row.
    bool atRoot(const std::vector<Step>& path) {
        for (int i = 0; i < 8; ++i) {
            const ScreenState now = currentState();
            if (now.hasOverlay()) {
                if (!leaveOverlay(now)) {
                    report_.failure("a window no input can leave: " + now.describe());
                    return false;
                }
                continue;
            }
            ScreenState main;
            main.depth = 1;
            if (now.presented.empty() && now.depth <= 1 && !now.keyboard) break;
            if (!leaveScreen(now, main)) break;
        }
        auto root = findAgain(path.front().key);
        if (!root) {
            std::string seen;
            for (const auto& t : targetsOnScreen()) seen += (seen.empty() ? "" : ", ") + t.key();
            report_.failure("the main screens cannot be reached from " + currentState().describe() + " (it offers: " +
                            seen + ")");
            return false;
        }
        touch(*root);
        const ScreenState now = currentState();
        return !now.hasOverlay() && now.presented.empty();
    }

    tour::ProgramDriver& d_;
    const CrawlOptions& options_;
    CrawlReport& report_;
    Clock::time_point start_;
    int rootTaps_ = 0;
    std::uint64_t seq_ = 0;
    std::set<std::string> visited_;
    std::set<std::string> tapped_;
    const bool tablet_ = core::Device::profile()->idiom == core::Idiom::Tablet;
    std::optional<Target> lastTap_;
    bool retapped_ = false;
};

}  // namespace

int run(const CrawlOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.dir, ec);
    if (ec) {
        core::logError("crawl: cannot create " + options.dir + ": " + ec.message());
        return 1;
    }
    const bool tablet = core::Device::profile()->idiom == core::Idiom::Tablet;
    const bool wide = core::isLandscape(core::Device::orientation());
    CrawlReport report(std::string(tablet ? "tablet" : "phone") + ", " + (wide ? "landscape" : "portrait"));
    {
        Watchdog watchdog;
        tour::ProgramDriver driver(options.rotated, options.control);
        driver.setTurnObserver([&watchdog] { watchdog.beat(); });
        Crawl(driver, options, report).run();
        driver.setTurnObserver(nullptr);
    }
    std::string error;
    const auto path = (std::filesystem::path(options.dir) / "crawl.md").string();
    if (!report.write(path, error)) report.failure(error);
    core::logInfo("crawl: " + std::to_string(report.screens()) + " screens, " + std::to_string(report.taps()) +
                  " taps, written to " + path);
    return report.failed() ? 1 : 0;
}

}  // namespace crawl
