#include "platform/ui/ApplicationState.h"

#include "platform/core/NotificationCenter.h"

namespace ui {

namespace {

struct State {
    bool active = false;
    bool orientationNotifications = false;
    StatusBarStyle statusBarStyle = StatusBarStyle::Default;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool ApplicationState::isActive() { return state().active; }

void ApplicationState::becomeActive() {
    if (state().active) return;
    state().active = true;
    core::NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification);
}

void ApplicationState::resignActive() {
    if (!state().active) return;
    state().active = false;
    core::NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification);
}

void ApplicationState::beginGeneratingDeviceOrientationNotifications() { state().orientationNotifications = true; }
void ApplicationState::endGeneratingDeviceOrientationNotifications() { state().orientationNotifications = false; }
bool ApplicationState::isGeneratingDeviceOrientationNotifications() { return state().orientationNotifications; }

StatusBarStyle ApplicationState::statusBarStyle() { return state().statusBarStyle; }
void ApplicationState::setStatusBarStyle(StatusBarStyle style) { state().statusBarStyle = style; }

void ApplicationState::resetForTesting() { state() = State{}; }

}  // namespace ui
