// The signed-out screens, the browser and the settings: the login screen after Log out in the
// settings, the registration form, the member signed in again by typing into the login form, a
// styled page of the service in the browser, and the settings screen.
#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "messaging/LinkScreens.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/web/EnginePage.h"
#include "shell/AppDelegate.h"
#include "shell/BrowserViewController.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"

namespace tour {

namespace {

// The screen every root presents over, whatever the device.
ui::ViewControllerPtr root() {
    return std::dynamic_pointer_cast<ui::ViewController>(AppDelegate::Instance()->window()->rootViewController());
}

bool tablet(Driver& d) { return d.idiom() == core::Idiom::Tablet; }

// The demo member's sign-in, as the demo world gives it.
constexpr const char* kLogin = "demo@tamor.example";
constexpr const char* kPassword = "demo-pass-2024";

bool signedIn() { return MainViewController::Instance() || iPadMainViewController::Instance(); }

// Signs in again on the login screen as a member does: each field tapped and typed into, then
// Log In; the registration form, when it shows, goes back to it first.
bool signIn(Driver& driver) {
    using core::Strings;
    if (driver.waitForView(Strings::localized("RepeatPassword"), 0.1)) {
        if (!driver.tap(Strings::localized("Back"))) return false;
        driver.wait(0.8);
    }
    if (!driver.tap(Strings::localized("Phone number email")) || !driver.type(kLogin)) return false;
    // The return key puts the keyboard away, which covers Log In on a turned phone.
    if (!driver.tap(Strings::localized("Password")) || !driver.type(std::string(kPassword) + "\n")) return false;
    driver.wait(0.5);
    if (!driver.tap(Strings::localized("Log In"))) return false;
    if (!driver.waitUntil("signed in again", signedIn, 20)) return false;
    // A start that asks whether to cache music asks over everything: answered as the first was.
    if (driver.waitForView(Strings::localized("No"), 1.5) && !driver.tap(Strings::localized("No"))) return false;
    driver.waitForNotification(kDialogsDidFinishLoadingWithStatus, 15);
    driver.wait(1.0);
    return true;
}

// The member's own page, then its settings button.
bool openSettings(Driver& driver) {
    backToMain(driver, 5);
    if (!showMainTab(driver, "WallDock") || !waitForWallPage(driver)) return false;
    if (!driver.tap("≡")) return false;
    driver.wait(0.8);
    return driver.waitForView(core::Strings::localized("Vibrate"), 5);
}

// Back to the main screens: the phone's Back, the tablet menu's row.
bool popPushed(Driver& driver) {
    backToMain(driver, 1);
    driver.wait(0.6);
    return true;
}

// The browser on the tablet is presented over the root; its Close closes it.
bool closeBrowser(Driver& driver) {
    if (!driver.tap(core::Strings::localized("Close"))) return false;
    driver.wait(0.6);
    return !root() || !root()->presentedViewController();
}

}  // namespace

std::vector<Step> loginSteps() {
    Step login{"login",
               [](Driver& driver) {
                   // Settings, and Log out confirmed in the sheet.
                   if (!openSettings(driver)) return false;
                   const std::string logout = core::Strings::localized("Logout");
                   if (!driver.tap(logout)) return false;
                   driver.wait(0.6);
                   // The sheet's button lies in front of the bar's.
                   if (!driver.tap(logout)) return false;
                   if (!driver.waitUntil("signed out", [] { return !signedIn(); }, 10)) return false;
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
             true, true, signIn};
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
                         if (!browser || browser->webView->isLoading() || browser->webView->pageTitle() != "Lake Orvin in autumn") return false;
                         // The frame shown is one drawn for the view's final size (in whole points),
                         // not stretched into it.
                         const auto* page = browser->webView->enginePage();
                         const ui::Size frame = page ? page->frame().size() : ui::Size{}, view = browser->webView->bounds().size;
                         return !page || (std::abs(frame.width - view.width) < 1 && std::abs(frame.height - view.height) < 1);
                     };
                     if (!driver.waitUntil("the styled page in the browser", shown, 20)) return false;
                     driver.wait(1.0);  // the photo's frame
                     return true;
                 },
                 true, true, nullptr};
    browser.reset = [](Driver& driver) { return tablet(driver) ? closeBrowser(driver) : popPushed(driver); };
    Step settings{"settings", openSettings, true, true, popPushed};
    return {login, reg, browser, settings};
}

}  // namespace tour
