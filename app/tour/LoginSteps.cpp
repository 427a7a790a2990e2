// The signed-out screens, the browser and the settings: the login screen and the registration
// form shown over the signed-in root (the session of the later steps stays), a styled page of
// the service in the browser, and the settings screen.
#include "SDK/api/TamorAPIController.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "messaging/LinkScreens.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "shell/AppDelegate.h"
#include "shell/BrowserViewController.h"
#include "shell/LoginNavigationController.h"
#include "shell/LoginViewController.h"
#include "shell/MainViewController.h"
#include "shell/SettingsView.h"
#include "shell/iPadMainViewController.h"

namespace tour {

namespace {

// The screen every root presents over, whatever the device.
ui::ViewControllerPtr root() {
    return std::dynamic_pointer_cast<ui::ViewController>(AppDelegate::Instance()->window()->rootViewController());
}

bool tablet(Driver& d) { return d.idiom() == core::Idiom::Tablet; }

// Back to the root's own screens: what the step presented or pushed goes.
bool closeModal(Driver& driver) {
    if (auto r = root(); r && r->presentedViewController()) r->dismissModalViewControllerAnimated(false);  // input cannot yet: the sign-in form is left by signing in, and its fields take no typing (issue 54, item 2)
    driver.wait(0.6);
    return !root() || !root()->presentedViewController();
}

bool popPushed(Driver& driver) {
    if (tablet(driver)) iPadMainViewController::popViewController();  // input cannot yet: a pane's Back does nothing on the tablet (found by the crawl)
    else backToMain(driver, 1);
    driver.wait(0.6);
    return true;
}

}  // namespace

std::vector<Step> loginSteps() {
    Step login{"login",
               [](Driver& driver) {
                   auto r = root();
                   if (!r) return false;
                   // From wherever the steps before left the program: the root's own screens.
                   if (r->presentedViewController()) {
                       r->dismissModalViewControllerAnimated(false);  // input cannot yet: the sign-in form is left by signing in, and its fields take no typing (issue 54, item 2)
                       driver.wait(0.6);
                   }
                   auto screen = LoginNavigationController::initWithRootViewController(LoginViewController::init());
                   if (!r->presentModalViewControllerAnimated(screen, false)) return false;  // input cannot yet: Log out asks in a sheet, which takes no touch (issue 54, item 1)
                   driver.wait(0.6);
                   return driver.waitForView(core::Strings::localized("Log In"), 5);
               },
               true, true, nullptr};
    Step reg{"register",
             [](Driver& driver) {
                 // The wide button on the phone, the bar button on the tablet.
                 if (!driver.tap(core::Strings::localized(tablet(driver) ? "Register2" : "Register"))) return false;
                 driver.wait(0.8);
                 return driver.waitForView(core::Strings::localized("RepeatPassword"), 5);
             },
             true, true, closeModal};
    Step browser{"browser",
                 [](Driver& driver) {
                     auto links = LinkScreens::shared();
                     if (!links) return false;
                     // A page of the service with a style sheet and a photo: the web engine draws
                     // it (the text rendering, where the engine cannot run, shows its words).
                     const std::string page = TamorAPIController::Instance()->config().api_https + "/pages/styled.html";
                     links->showBrowser(page, nullptr);
                     driver.wait(0.8);
                     // The page is drawn, not made of labels: the browser's own state tells.
                     auto shown = [&driver] {
                         ui::ViewControllerPtr top;
                         if (tablet(driver)) top = root() ? root()->presentedViewController() : nullptr;
                         else if (auto main = MainViewController::Instance()) top = main->viewControllers().back();
                         auto browser = std::dynamic_pointer_cast<BrowserViewController>(top);
                         return browser && !browser->webView->isLoading() && browser->webView->pageTitle() == "Lake Orvin in autumn";
                     };
                     if (!driver.waitUntil("the styled page in the browser", shown, 20)) return false;
                     driver.wait(1.0);  // the photo's frame
                     return true;
                 },
                 true, true, nullptr};
    browser.reset = [](Driver& driver) { return tablet(driver) ? closeModal(driver) : popPushed(driver); };
    Step settings{"settings",
                  [](Driver& driver) {
                      // The member's own page, then its settings button.
                      if (!showMainTab(driver, "WallDock") || !waitForWallPage(driver)) return false;
                      if (!driver.tap("≡")) return false;
                      driver.wait(0.8);
                      return driver.waitForView(core::Strings::localized("Vibrate"), 5);
                  },
                  true, true, popPushed};
    return {login, reg, browser, settings};
}

}  // namespace tour
