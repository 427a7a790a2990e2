// The signed-out screens, the browser and the settings: the login screen after Log out in the
// settings, the registration form, the member signed in again by typing into the login form, a
// styled page of the service in the browser (a link a friend sent, tapped in the conversation),
// and the settings screen.
#include <cmath>
#include <memory>
#include <optional>

#include "SDK/model/TamorMessage.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "chat/ChatViewCell.h"
#include "chat/ChatViewController.h"
#include "chat/MessagesView.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/web/EnginePage.h"
#include "shell/AppDelegate.h"
#include "shell/BrowserViewController.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "views/UIFastLabel.h"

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


// The friend one of whose last messages carries in its text the link to the styled page: not
// his newest, so his row in the list never shows the run's own address, and far enough down the
// list that no picture of it shows the row.
constexpr std::int64_t kLinkSender = 25;
constexpr std::int64_t kLinkMid = 517;

// The Messages list, then the sender's row brought into view by drags and tapped.
bool openLinkSender(Driver& driver) {
    backToMain(driver, 5);
    return openConversation(driver, kLinkSender, 0);
}

// The Messages list dragged back until its first row shows.
bool scrollDialogsToTop(Driver& driver) {
    auto list = std::dynamic_pointer_cast<MessagesView>(mainScreen(ShellNeighbours::Tab::Messages));
    if (!list || !list->MessagesTable) return false;
    auto& table = *list->MessagesTable;
    auto first = [&table]() -> std::optional<ui::Rect> {
        return onScreen(table, table.rectForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
    };
    for (int round = 0; round < 3; ++round)
        if (dragIntoView(driver, table, first)) return true;
    return false;
}

// The sender's message, when its bubble is drawn.
std::shared_ptr<ChatViewCell> bubbleOf(ChatViewController& chat) {
    chat.ChatTable->layoutIfNeeded();
    for (const auto& cell : chat.ChatTable->visibleCells())
        if (auto c = std::dynamic_pointer_cast<ChatViewCell>(cell); c && c->mess() && c->mess()->mid.toInt64() == kLinkMid)
            return c;
    return nullptr;
}

// The link in the sender's newest message, its bubble brought whole into sight by drags, then
// tapped where the label draws it.
bool tapSentLink(Driver& driver) {
    auto chat = std::dynamic_pointer_cast<ChatViewController>(frontScreen());
    if (!chat || !driver.waitUntil("the link's bubble", [chat] { return bubbleOf(*chat) != nullptr; }, 5)) return false;
    auto where = [chat]() -> std::optional<ui::Rect> {
        auto cell = bubbleOf(*chat);
        if (!cell) return std::nullopt;
        return onScreen(*cell->messageLabel2, cell->messageLabel2->bounds());
    };
    if (!dragIntoView(driver, *chat->ChatTable, where)) return false;
    auto cell = bubbleOf(*chat);
    if (!cell) return false;
    auto point = pointOnALink(*cell->messageLabel2);
    if (!point) return false;
    // The label's point through every transform above it (the history's table is turned).
    const ui::Rect at = onScreen(*cell->messageLabel2, {point->x, point->y, 0, 0});
    return driver.tapAt({at.x(), at.y()});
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
                     // A page of the service with a style sheet and a photo, reached as a member
                     // reaches it: the link a friend sent, tapped in the conversation. The web
                     // engine draws it (the text rendering, where the engine cannot run, shows
                     // its words).
                     if (!openLinkSender(driver) || !tapSentLink(driver)) return false;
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
    // The conversation under the page goes too (Back past it on the phone, its pane on the
    // tablet), and the list is dragged back to its top, where later steps look for names.
    browser.reset = [](Driver& driver) {
        if (tablet(driver) && !closeBrowser(driver)) return false;
        backToMain(driver, 3);
        driver.wait(0.6);
        return scrollDialogsToTop(driver);
    };
    Step settings{"settings", openSettings, true, true, popPushed};
    return {login, reg, browser, settings};
}

}  // namespace tour
