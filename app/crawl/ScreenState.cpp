#include "app/crawl/ScreenState.h"

#include <memory>

#include "app/crawl/Controls.h"
#include "app/tour/TourScreens.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/iPadMainViewController.h"

namespace crawl {

namespace {

// The screen a container shows: a tab's, a navigation stack's top.
ui::ViewControllerPtr shownIn(ui::ViewControllerPtr c) {
    for (int i = 0; c && i < 4; ++i) {
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(c)) {
            c = tabs->selectedViewController();
        } else if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(c)) {
            if (!nav->topViewController()) break;
            c = nav->topViewController();
        } else {
            break;
        }
    }
    return c;
}

const ui::ButtonSheet* sheetIn(const ui::View& v) {
    if (auto* s = dynamic_cast<const ui::ButtonSheet*>(&v)) return s;
    for (const auto& sub : v.subviews())
        if (auto* s = sheetIn(*sub)) return s;
    return nullptr;
}

std::string overlayName(const ui::Window& w) {
    if (auto* alert = dynamic_cast<const ui::AlertView*>(sheetIn(w))) return "alert \"" + alert->title() + "\"";
    if (auto* sheet = sheetIn(w)) return "sheet \"" + sheet->title() + "\"";
    if (w.windowLevel() == ui::kWindowLevelPopover) return "popover";
    if (const std::string own = classOf(w); own != "Window") return own;  // a banner, a loading window
    for (const auto& sub : w.subviews())
        if (sub && !sub->isHidden()) return classOf(*sub);
    return classOf(w);
}

}  // namespace

std::string ScreenState::screenKey() const {
    std::string k = screen + (presented.empty() ? "" : " over " + presented);
    for (const auto& o : overlays) k += " + " + o;
    return k;
}

std::string ScreenState::key() const {
    return screenKey() + " @" + std::to_string(depth) + (keyboard ? " typing" : "");
}

std::string ScreenState::describe() const {
    std::string d = screen;
    if (!title.empty()) d += " (" + title + ")";
    if (!presented.empty()) d = presented + " presented over " + d;
    for (const auto& o : overlays) d += " + " + o;
    return d;
}

ScreenState currentState() {
    ScreenState s;
    ui::ViewControllerPtr front;
    if (auto tablet = iPadMainViewController::Instance()) {
        const auto& panes = tablet->panestackViewController()->viewControllersStack();
        s.depth = static_cast<int>(panes.size());
        front = panes.empty() ? nullptr : shownIn(panes.back());
    } else if (auto phone = MainViewController::Instance()) {
        s.depth = static_cast<int>(phone->viewControllers().size());
        front = shownIn(phone->topViewController());
    }
    if (front) {
        s.screen = classOf(*front);
        s.title = front->title();
    } else {
        s.screen = "no screen";
    }
    if (front && front->isViewLoaded()) s.frontView = front->view();
    if (auto p = tour::presentedScreen()) {
        auto shown = shownIn(p);
        s.presented = classOf(*shown);
        if (shown->isViewLoaded()) s.frontView = shown->view();
    }
    auto delegate = AppDelegate::Instance();
    auto main = delegate ? delegate->window() : nullptr;
    for (const auto& w : ui::Application::sharedApplication().windows()) {
        if (main && w.get() == static_cast<ui::Window*>(main.get())) continue;
        if (w->windowLevel() == ui::kWindowLevelKeyboard) {
            s.keyboard = true;
            continue;
        }
        if (w->windowLevel() == ui::kWindowLevelStatusBar) continue;
        if (w->alpha() <= 0.01) continue;  // a banner or a loading window at rest
        s.overlays.push_back(overlayName(*w));
    }
    return s;
}

std::string stateChange(const ScreenState& before, const ScreenState& after) {
    if (before.key() == after.key()) return {};
    if (after.keyboard != before.keyboard && before.screenKey() == after.screenKey() && before.depth == after.depth)
        return after.keyboard ? "began typing" : "ended typing";
    if (after.overlays.size() > before.overlays.size()) return "opened " + after.overlays.back();
    if (after.overlays.size() < before.overlays.size()) return "closed " + before.overlays.back();
    if (after.overlays != before.overlays) return "replaced " + before.overlays.back() + " by " + after.overlays.back();
    if (after.presented != before.presented)
        return after.presented.empty() ? "dismissed " + before.presented : "presented " + after.presented;
    const bool tablet = iPadMainViewController::Instance() != nullptr;
    if (after.depth > before.depth) return (tablet ? "opened pane " : "pushed ") + after.screen;
    if (after.depth < before.depth) return "went back to " + after.screen;
    return "showed " + after.screen;
}

}  // namespace crawl
