// The launch: restore the session or show the login screen, the launch dialog, the first-run
// settings, the push token and pushes tapped while away.
#include <gtest/gtest.h>

#include "SDK/methods/AuthMethods.h"
#include "platform/ui/Application.h"
#include "shell/AppDelegate.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using core::Json;

class Startup : public shelltest::RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        app = AppDelegate::create();
    }
    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(-1, false);
        app.reset();
        RootTest::TearDown();
    }
    static void storeSession() {
        auto& store = core::CredentialStore::standard();
        ASSERT_FALSE(store.set("secret", "s3"));
        ASSERT_FALSE(store.set("access_token", "tok"));
        ASSERT_FALSE(store.set("user_id", "1"));
    }
    // The conversation scripts the engine sent (each names its dialog).
    std::vector<std::string> openChatScripts() const {
        std::vector<std::string> codes;
        for (const auto& r : sentOf<execute_req>())
            if (auto code = r->code.asString(); code.find("\"count\":1, ") != std::string::npos) codes.push_back(code);
        return codes;
    }
    std::shared_ptr<AppDelegate> app;
};

TEST_F(Startup, StoredSessionChoosesTheRootOfTheDeviceElseTheLogin) {
    EXPECT_EQ(AppDelegate::launchRoot(), AppDelegate::LaunchRoot::Login);
    storeSession();
    EXPECT_EQ(AppDelegate::launchRoot(), AppDelegate::LaunchRoot::Phone);
    core::Device::configure(core::DeviceProfile::tablet());
    EXPECT_EQ(AppDelegate::launchRoot(), AppDelegate::LaunchRoot::Tablet);
}

TEST_F(Startup, LaunchWithoutSessionShowsTheLoginAtOnceThenSwitchesWithADissolve) {
    ASSERT_TRUE(app->applicationDidFinishLaunchingWithOptions(nullptr));
    EXPECT_EQ(MainViewController::Instance(), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<BufferedNavigationController>(app->window()->rootViewController()));
    EXPECT_EQ(app->lastSwitchDuration(), 0);
    EXPECT_EQ(ui::Application::sharedApplication().registeredRemoteNotificationTypes(), 7u);
    app->switchToViewController(AppDelegate::makeLoginScreen());
    EXPECT_EQ(app->lastSwitchDuration(), AppDelegate::kRootSwitchDuration);
}

TEST_F(Startup, LaunchFromAPushRestoresTheSessionAndOpensItsChatOnce) {
    storeSession();
    ASSERT_TRUE(app->applicationDidFinishLaunchingWithOptions(
        {{"remoteNotification", {{"data", {{"uid", 2000000005}}}, {"aps", {{"alert", "hi"}}}}}}));
    auto root = MainViewController::Instance();
    ASSERT_TRUE(root);
    EXPECT_EQ(app->window()->rootViewController(), root);
    EXPECT_EQ(TamorAPIController::Instance()->access_token, "tok");
    EXPECT_EQ(TamorAPIController::Instance()->secret, "s3");
    auto scripts = openChatScripts();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_NE(scripts[0].find("\"chat_id\":5"), std::string::npos);
    root->viewWillAppear(false);
    EXPECT_EQ(openChatScripts().size(), 1u);

    // Payloads without "data" or "uid" name no dialog.
    EXPECT_EQ(AppDelegate::launchDialog({{"remoteNotification", {{"aps", {}}}}}), 0);
    EXPECT_EQ(AppDelegate::launchDialog({{"remoteNotification", {{"data", {{"x", 1}}}}}}), 0);
    EXPECT_EQ(AppDelegate::launchDialog(nullptr), 0);
}

TEST_F(Startup, FirstRunSettingsAreWrittenOnceAndTheCacheQuestionAskedOnce) {
    auto defaults = core::UserDefaults::standard();
    app->writeFirstRunDefaults();
    for (const char* key : {"vibr", "sound", "label", "uploading", "resetUpload3", "cacheAudioQ2"})
        EXPECT_TRUE(defaults->boolForKey(key)) << key;
    EXPECT_EQ(defaults->objectForKey("ViewQuality"), 2);
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(defaults->objectForKey("CacheAudio").is_null());  // unanswered: caching stays on

    defaults->setBool("sound", false);
    app->writeFirstRunDefaults();
    EXPECT_FALSE(defaults->boolForKey("sound"));
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);

    auto& alert = *alerts[0];
    app->alertViewDidDismissWithButtonIndex(alert, alert.firstOtherButtonIndex());  // "Yes"
    EXPECT_EQ(defaults->objectForKey("CacheAudio"), false);
    app->alertViewDidDismissWithButtonIndex(alert, 0);  // "No"
    EXPECT_EQ(defaults->objectForKey("CacheAudio"), true);

    // Closed without an answer: the setting stays as it was.
    defaults->removeObjectForKey("CacheAudio");
    app->alertViewDidDismissWithButtonIndex(alert, -1);
    EXPECT_TRUE(defaults->objectForKey("CacheAudio").is_null());
}

TEST_F(Startup, PushTokenIsUppercaseHex) {
    app->applicationDidRegisterForRemoteNotificationsWithDeviceToken(std::string("\x0a\xff", 2));
    EXPECT_EQ(core::UserDefaults::standard()->stringForKey("push_token"), "0AFF");
}

TEST_F(Startup, TappedPushOpensItsDialogOnlyWhenAwayAndSignedIn) {
    const Json push = {{"data", {{"uid", 9}}}};
    TamorAPIController::Instance()->setSession("tok", "s3", 1);
    app->applicationDidReceiveRemoteNotification(push);  // active: the long poll brings it
    EXPECT_TRUE(openChatScripts().empty());

    app->applicationWillResignActive();
    EXPECT_TRUE(app->inBackground());
    app->applicationDidReceiveRemoteNotification({{"aps", {}}});
    EXPECT_TRUE(openChatScripts().empty());
    app->applicationDidReceiveRemoteNotification(push);
    ASSERT_EQ(openChatScripts().size(), 1u);
    EXPECT_NE(openChatScripts()[0].find("\"uid\":9"), std::string::npos);

    TamorAPIController::Instance()->setSession("", "", 0);
    app->applicationDidReceiveRemoteNotification(push);
    EXPECT_EQ(openChatScripts().size(), 1u);
    app->applicationDidBecomeActive();
    EXPECT_FALSE(app->inBackground());
    EXPECT_FALSE(app->resignedActive());
}

}  // namespace

// The main window spins the network activity indicator over whichever root it shows, at the
// status bar's place, exactly while the application's indicator is on.
TEST(MainWindow, SpinsTheNetworkActivityIndicatorOverItsRootWhileItIsOn) {
    auto& app = ui::Application::sharedApplication();
    auto window = std::make_shared<UIWindowMy>(ui::Rect{0, 0, 320, 480});
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->layoutIfNeeded();
    const auto& spinner = window->networkActivityIndicator();
    EXPECT_FALSE(spinner->isAnimating());
    app.setNetworkActivityIndicatorVisible(true);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isHidden());
    ASSERT_FALSE(window->subviews().empty());
    EXPECT_EQ(window->subviews().back(), spinner);  // over the root
    EXPECT_LE(spinner->frame().maxY(), ui::Application::kStatusBarHeight);
    app.setNetworkActivityIndicatorVisible(false);
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isHidden());
}
