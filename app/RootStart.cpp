#include "app/RootStart.h"

#include "audio/AudioPlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ApplicationState.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/iPadMainViewController.h"

namespace app {

namespace {

// The application delegate hears the platform's activation changes.
void forwardActivation() {
    static const int observer = 0;
    auto& center = core::NotificationCenter::defaultCenter();
    center.removeObserver(&observer);
    center.addObserver(&observer, ui::kApplicationDidBecomeActiveNotification,
                       [](const core::Notification&) { AppDelegate::Instance()->applicationDidBecomeActive(); });
    center.addObserver(&observer, ui::kApplicationWillResignActiveNotification,
                       [](const core::Notification&) { AppDelegate::Instance()->applicationWillResignActive(); });
}

}  // namespace

void launchShell() {
    // The shared audio player and its caching relay exist from launch, before any screen
    // asks for them.
    AudioPlayerController::sharedController();
    forwardActivation();
    AppDelegate::Instance()->applicationDidFinishLaunchingWithOptions(nullptr);
    if (auto root = MainViewController::Instance())
        core::logInfo("phone root shown with " + std::to_string(root->tabBar()->viewControllers().size()) + " tabs");
    if (auto root = iPadMainViewController::Instance()) {
        root->view();
        core::logInfo("tablet root shown with " +
                      std::to_string(root->panestackViewController()->viewControllersStack().size()) + " pane");
    }
    ui::ApplicationState::becomeActive();
}

}  // namespace app
