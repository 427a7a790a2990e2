#include "app/RootStart.h"

#include "platform/core/Log.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/iPadMainViewController.h"

namespace app {

void launchShell() {
    AppDelegate::Instance()->applicationDidFinishLaunchingWithOptions(nullptr);
    if (auto root = MainViewController::Instance())
        core::logInfo("phone root shown with " + std::to_string(root->tabBar()->viewControllers().size()) + " tabs");
    if (auto root = iPadMainViewController::Instance()) {
        root->view();
        core::logInfo("tablet root shown with " +
                      std::to_string(root->panestackViewController()->viewControllersStack().size()) + " pane");
    }
}

}  // namespace app
