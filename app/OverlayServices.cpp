#include "app/OverlayServices.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "messaging/NotificationView.h"
#include "platform/ui/Window.h"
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

void installOverlays() {
    // The window the screens will live in; kept for the whole run.
    static std::shared_ptr<ui::Window> mainWindow;
    if (!mainWindow) {
        mainWindow = std::make_shared<ui::Window>();
        mainWindow->setBackgroundColor(gfx::Color::white());
    }
    NotificationView::sharedNotificationView()->makeKeyAndVisible();
    LoadingView::sharedLoadingView()->makeKeyAndVisible();
    mainWindow->makeKeyAndVisible();
    mainWindow->addSubview(CaptchaView::sharedCaptchaView());

    InAppBanner::setShared(NotificationView::sharedNotificationView());
    TamorAPIController::Instance()->setServices(std::make_shared<AppAPIServices>());
}

}  // namespace app
