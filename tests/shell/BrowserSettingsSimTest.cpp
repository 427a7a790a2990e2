// The in-app browser (a page given as HTML, the toolbar while loading, the export menu, Back
// against Close, the authorisation mode closing on its failure address) and the settings
// screen (switches with their inversions, do-not-disturb through the service, the caches).
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/SystemOpener.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "shell/BrowserViewController.h"
#include "shell/BufferedNavigationController.h"
#include "shell/SettingsView.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "views/LoadingView.h"
#include "views/TamorImageLoader.h"

namespace {

using core::Json;

class ScreensSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        for (const auto& s : ui::ActionSheet::visibleActionSheets()) s->dismissWithClickedButtonIndexAnimated(-1, false);
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndexAnimated(0, false);
        window.reset();
        nav.reset();
        loop.runUntil([] { return false; }, 0.5);
        core::Clock::setNow(std::nullopt);
        ui::Pasteboard::generalPasteboard().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
        enginetest::forgetSession(*sim_);
    }
    // The screen on top of a navigation root, in the window.
    void show(const ui::ViewControllerPtr& screen) {
        nav = BufferedNavigationController::initWithRootViewController(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
        nav->pushViewControllerAnimated(screen, false);
        loop.runUntil([] { return false; }, 0.1);
    }
    std::vector<Json> received(const std::string& method) {
        std::vector<Json> calls;
        const Json answer = sim_->control("received");
        for (const auto& c : answer.value("calls", Json::array()))
            if (c.value("name", "") == method) calls.push_back(c);
        return calls;
    }

    testsupport::TempDir dir;
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BufferedNavigationController> nav;
};

ui::BarButtonSystemItem lastToolbarItem(const BrowserViewController& browser) {
    auto item = std::dynamic_pointer_cast<ui::SystemBarButtonItem>(browser.toolbar->items().back());
    return item ? item->systemItem() : ui::BarButtonSystemItem::None;
}

TEST_F(ScreensSim, APageGivenAsHtmlShowsItsTextAndLinksWithStopWhileItLoads) {
    auto browser = BrowserViewController::initWithHtmlStringAndBaseUrl(
        "<html><head><title>Rules</title><script>alert(1)</script></head><body><h1>Club rules</h1>"
        "<p>Be kind &amp; <a href=\"/page2\">read more</a>.</p><ul><li>One</li></ul></body></html>",
        sim_->baseUrl() + "/wiki");
    browser->view();
    EXPECT_EQ(lastToolbarItem(*browser), ui::BarButtonSystemItem::Stop);
    show(browser);
    ASSERT_TRUE(loop.runUntil([&] { return !browser->webView->isLoading(); }, 5));
    EXPECT_EQ(lastToolbarItem(*browser), ui::BarButtonSystemItem::Refresh);
    // The host stands in the header while the page loads, the page's own title once it came.
    EXPECT_EQ(browser->webView->pageTitle(), "Rules");
    EXPECT_EQ(browser->headerTitle(), "Rules");
    EXPECT_EQ(browser->webView->page().text(), "Club rules\nBe kind & read more.\n• One");
    ASSERT_EQ(browser->webView->page().links.size(), 1u);
    EXPECT_EQ(browser->webView->page().links[0].text, "read more");
    EXPECT_FALSE(browser->goBackButton->isEnabled());

    // A tapped link loads through the transport; the previous page is one step back.
    browser->webView->activateLink(0);
    ASSERT_TRUE(loop.runUntil([&] { return !browser->webView->isLoading(); }, 10));
    EXPECT_EQ(browser->currentUrl, sim_->baseUrl() + "/page2");
    EXPECT_TRUE(browser->goBackButton->isEnabled());
}

TEST_F(ScreensSim, ExportUsesTheOpeningAddressUntilAPageReportsOne) {
    auto browser = BrowserViewController::initWithOpenURL("https://pages.example/start");
    EXPECT_EQ(browser->exportAddress(), "https://pages.example/start");
    browser->view();
    browser->webView->stopLoading();
    browser->ExportButtonPressed();
    auto sheets = ui::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), core::Strings::localized("CopyLink"));
    sheets[0]->dismissWithClickedButtonIndexAnimated(1, false);
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "https://pages.example/start");
}

// Export → "Open in browser" that the desktop cannot open says why instead of nothing.
TEST_F(ScreensSim, OpenInBrowserThatTheDesktopCannotOpenSaysWhy) {
    struct Case {
        bool launcher;
        const char* why;
    };
    for (const Case c : {Case{false, "OpenNoOpener"}, Case{true, "OpenFailed"}}) {
        SCOPED_TRACE(c.why);
        core::SystemOpener::setLauncher({});
        if (c.launcher)
            core::SystemOpener::setLauncher([](const std::vector<std::string>&, core::SystemOpener::Done done) {
                if (done) done(false);  // the handler ran and failed
                return true;
            });
        auto browser = BrowserViewController::initWithOpenURL("https://pages.example/start");
        show(browser);
        browser->webView->stopLoading();
        browser->ExportButtonPressed();
        ASSERT_EQ(ui::ActionSheet::visibleActionSheets().size(), 1u);
        auto sheet = ui::ActionSheet::visibleActionSheets().back();
        ASSERT_EQ(sheet->buttonTitleAtIndex(0), core::Strings::localized("SafariOpen"));
        sheet->dismissWithClickedButtonIndexAnimated(0, false);
        ASSERT_TRUE(loop.runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }, 2)) << "nothing said why";
        std::string expected = core::Strings::localized(c.why);
        expected.replace(expected.find("%@"), 2, "https://pages.example/start");
        EXPECT_EQ(ui::AlertView::visibleAlerts().back()->message(), expected);
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndexAnimated(0, false);
        loop.runUntil([] { return false; }, 0.4);
    }
    core::SystemOpener::setLauncher({});
}

TEST_F(ScreensSim, BackPopsOnThePhoneAndCloseDismissesOnTheTablet) {
    auto browser = BrowserViewController::initWithHtmlStringAndBaseUrl("<p>x</p>", "");
    show(browser);
    browser->BackButtonPressed();
    ASSERT_TRUE(loop.runUntil([&] { return nav->viewControllers().size() == 1; }, 2));

    core::Device::configure(core::DeviceProfile::tablet());
    auto modal = BrowserViewController::initWithHtmlStringAndBaseUrl("<p>x</p>", "");
    nav->presentModalViewControllerAnimated(modal, false);
    ASSERT_TRUE(loop.runUntil([&] { return !modal->webView->isLoading(); }, 5));
    EXPECT_EQ(modal->CloseButton->titleForState(ui::ControlStateNormal), core::Strings::localized("Close"));
    modal->BackButtonPressed();
    ASSERT_TRUE(loop.runUntil([&] { return !nav->presentedViewController(); }, 2));
}

TEST_F(ScreensSim, AuthorisationModeClosesOnTheFailureAddressButNotOnAFailedLoad) {
    auto failing = BrowserViewController::initWithOpenURL("http://127.0.0.1:1/validate");
    failing->setIsAuth(true);
    nav = BufferedNavigationController::initWithRootViewController(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    nav->presentModalViewControllerAnimated(failing, false);
    ASSERT_TRUE(loop.runUntil([&] { return !failing->webView->isLoading(); }, 10));
    loop.runUntil([] { return false; }, 0.5);
    EXPECT_EQ(nav->presentedViewController(), failing);
    // The page that could not load says so instead of staying blank.
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(alerts[0]->message().empty());
    alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
    failing->BackButtonPressed();
    ASSERT_TRUE(loop.runUntil([&] { return !nav->presentedViewController(); }, 2));

    auto browser = BrowserViewController::initWithOpenURL(sim_->baseUrl() + "/blank.html?fail=1");
    browser->setIsAuth(true);
    nav->presentModalViewControllerAnimated(browser, false);
    ASSERT_TRUE(loop.runUntil([&] { return !nav->presentedViewController(); }, 10));
}

// --- Settings

std::shared_ptr<ui::Switch> switchAt(SettingsView& screen, int section, int row) {
    auto cell = screen.tableViewCellForRowAtIndexPath(*screen.SettingsTable, {section, row});
    for (const auto& v : cell->contentView()->subviews())
        if (auto s = std::dynamic_pointer_cast<ui::Switch>(v)) return s;
    return nullptr;
}

TEST_F(ScreensSim, AFreshInstallationShowsEachSwitchWithItsInversionAndChangesStoreTheirNegation) {
    auto d = core::UserDefaults::standard();
    for (const char* key : {"vibr", "sound", "label", "uploading"}) d->setBool(key, true);
    d->setInteger("ViewQuality", 2);
    auto screen = SettingsView::init();
    show(screen);
    struct Case {
        int section, row, tag;
        bool on;
    };
    const Case cases[] = {{0, 0, 0, true},  {0, 1, 1, true},  {0, 2, 2, true},  {2, 0, 3, false},
                          {3, 0, 4, false}, {3, 1, 5, true},  {4, 0, 6, true},  {4, 1, 7, true},
                          {5, 0, 8, false}, {6, 0, 9, false}, {7, 0, 10, true}, {7, 1, 11, false}};
    for (const auto& c : cases) {
        auto toggle = switchAt(*screen, c.section, c.row);
        ASSERT_TRUE(toggle) << c.tag;
        EXPECT_EQ(toggle->isOn(), c.on) << SettingsView::keyForTag(c.tag);
        screen->switchChange(c.tag, !c.on);
        const bool stored = d->boolForKey(SettingsView::keyForTag(c.tag));
        EXPECT_EQ(stored, SettingsView::isInvertedTag(c.tag) ? c.on : !c.on) << SettingsView::keyForTag(c.tag);
    }
    auto quality = screen->tableViewCellForRowAtIndexPath(*screen->SettingsTable, {3, 2});
    EXPECT_EQ(quality->detailTextLabel()->text(), core::Strings::localized("High"));
    // The stored defaults are on disk at once.
    auto reread = core::UserDefaults::open((dir.path() / "settings.json").string());
    EXPECT_TRUE(reread->boolForKey("UseHTTPS"));
}

TEST_F(ScreensSim, DoNotDisturbForEightHoursTellsTheServiceAndShowsTheEndTime) {
    auto d = core::UserDefaults::standard();
    auto screen = SettingsView::init();
    show(screen);
    auto& table = *screen->SettingsTable;
    // Without a push token there is nothing to silence.
    screen->tableViewDidSelectRowAtIndexPath(table, {2, 2});
    EXPECT_TRUE(d->objectForKey("dnd").is_null());

    d->setString("push_token", "0AFF");
    const double now = 1'700'000'000;
    core::Clock::setNow(now);
    screen->tableViewDidSelectRowAtIndexPath(table, {2, 2});
    EXPECT_DOUBLE_EQ(d->doubleForKey("dnd"), now + SettingsView::kEightHours);
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(table, 2), 2);
    const std::string footer = screen->tableViewTitleForFooterInSection(table, 2);
    EXPECT_NE(footer.find(core::DateFormatter("HH:mm").format(now + 28800)), std::string::npos) << footer;
    ASSERT_TRUE(loop.runUntil([&] { return !received("account.setSilenceMode").empty(); }, 10));
    EXPECT_EQ(received("account.setSilenceMode")[0]["params"].value("time", ""), "28800");

    // Cancel ends it; the section has its three rows again.
    screen->tableViewDidSelectRowAtIndexPath(table, {2, 1});
    EXPECT_TRUE(d->objectForKey("dnd").is_null());
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(table, 2), 3);
    ASSERT_TRUE(loop.runUntil([&] { return received("account.setSilenceMode").size() == 2; }, 10));
}

TEST_F(ScreensSim, DeletingTheImageCacheEmptiesItsFolderAfterTheConfirmation) {
    auto folder = std::filesystem::path(TamorImageLoader::Instance()->diskCachePath());
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "cached-picture") << "bytes";
    auto screen = SettingsView::init();
    show(screen);
    screen->tableViewDidSelectRowAtIndexPath(*screen->SettingsTable, {1, 0});
    auto sheets = ui::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->tag(), SettingsView::kImageCacheSheet);
    EXPECT_TRUE(std::filesystem::exists(folder / "cached-picture"));
    sheets[0]->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_FALSE(std::filesystem::exists(folder / "cached-picture"));
    EXPECT_FALSE(LoadingView::sharedLoadingView()->isShowed());
}

}  // namespace
