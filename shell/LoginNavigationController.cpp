#include "shell/LoginNavigationController.h"

#include "platform/core/Device.h"
#include "platform/ui/Application.h"

std::shared_ptr<LoginNavigationController> LoginNavigationController::initWithRootViewController(
    const ui::ViewControllerPtr& root) {
    auto c = create<LoginNavigationController>();
    if (root) c->ui::NavigationController::setViewControllersAnimated({root}, false);
    return c;
}

unsigned LoginNavigationController::supportedInterfaceOrientations() {
    return core::Device::isTablet() ? ui::InterfaceOrientationMaskAll : ui::InterfaceOrientationMaskPortrait;
}

core::Orientation LoginNavigationController::preferredInterfaceOrientationForPresentation() const {
    return core::Device::isTablet() ? ui::Application::sharedApplication().statusBarOrientation()
                                    : core::Orientation::Portrait;
}
