#include "views/OverlayRotation.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace views {

int statusBarOrientationValue() {
    return ui::orientationValue(ui::Application::sharedApplication().statusBarOrientation());
}

ui::Rect interfaceBounds() {
    return ui::Screen::mainScreen().boundsForInterfaceOrientation(
        ui::Application::sharedApplication().statusBarOrientation());
}

void withoutAnimations(const std::function<void()>& change) {
    bool was = ui::View::areAnimationsEnabled();
    ui::View::setAnimationsEnabled(false);
    change();
    ui::View::setAnimationsEnabled(was);
}

void observeStatusBarFrame(const void* owner, std::function<void()> follow) {
    core::NotificationCenter::defaultCenter().addObserver(
        owner, ui::kApplicationDidChangeStatusBarFrameNotification,
        [follow = std::move(follow)](const core::Notification&) { follow(); });
}

void stopObservingStatusBarFrame(const void* owner) { core::NotificationCenter::defaultCenter().removeObserver(owner); }

}  // namespace views
