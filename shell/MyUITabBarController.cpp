#include "shell/MyUITabBarController.h"

void MyUITabBarController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    tabBar()->setNeedsLayout();
    if (isViewLoaded()) view()->setNeedsLayout();
}
