#include "app/OverlayServices.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "app/SessionEnd.h"
#include "audio/AudioPlayerController.h"
#include "messaging/NotificationView.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "views/CaptchaView.h"
#include "views/LoadingView.h"
#include "views/NotificationView.h"

namespace app {

void AppAPIServices::showCaptchaWithImageURL(const std::string& imageUrl, CaptchaViewDelegate* delegate) {
    auto panel = CaptchaView::sharedCaptchaView();
    panel->setDelegate(delegate);
    panel->showWithImageURL(imageUrl);
}

bool AppAPIServices::loadingIsShowed() { return LoadingView::sharedLoadingView()->isShowed(); }
void AppAPIServices::showLoading() { LoadingView::sharedLoadingView()->show(); }
void AppAPIServices::hideLoading() { LoadingView::sharedLoadingView()->hide(); }

void AppAPIServices::stopAudioPlayer() { AudioPlayerController::sharedController()->stopPlaying(); }

void AppAPIServices::discardRoots() {
    MainViewController::CleanInstance();
    iPadMainViewController::CleanInstance();
    endSessionWork();
}

void AppAPIServices::showLoginScreen() {
    AppDelegate::Instance()->switchToViewController(AppDelegate::makeLoginScreen());
}

std::shared_ptr<ui::Window> mainWindow() { return AppDelegate::Instance()->window(); }

void installOverlays() {
    auto window = mainWindow();
    NotificationView::sharedNotificationView()->makeKeyAndVisible();
    LoadingView::sharedLoadingView()->makeKeyAndVisible();
    window->makeKeyAndVisible();
    window->addSubview(CaptchaView::sharedCaptchaView());

    InAppBanner::setShared(NotificationView::sharedNotificationView());
    TamorAPIController::Instance()->setServices(std::make_shared<AppAPIServices>());
}

}  // namespace app
