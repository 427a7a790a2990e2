#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SystemOpener.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"

using namespace ui;

namespace {

struct Root : RootViewController {
    std::shared_ptr<View> view = std::make_shared<View>();
    std::vector<std::string> calls;
    bool allow = true;
    std::shared_ptr<View> rootView() override { return view; }
    bool shouldAutorotateToInterfaceOrientation(core::Orientation) override { return allow; }
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double) override {
        calls.push_back("will " + std::to_string(orientationValue(o)));
    }
    void didRotateFromInterfaceOrientation(core::Orientation o) override {
        calls.push_back("did from " + std::to_string(orientationValue(o)) + " at " +
                        std::to_string(static_cast<int>(view->bounds().width())));
    }
};

class App : public ::testing::Test {
protected:
    void TearDown() override {
        core::Device::configure(core::DeviceProfile::phone());
        core::NotificationCenter::defaultCenter().removeObserver(this);
        Application::sharedApplication().resetForTesting();
    }
    Application& app = Application::sharedApplication();
};

}  // namespace

TEST_F(App, RotationReachesTheRootControllerAndResizesTheWindows) {
    auto window = std::make_shared<Window>();
    auto root = std::make_shared<Root>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(root->view->frame(), (Rect{0, 0, 320, 480}));
    std::vector<std::string> names;
    core::NotificationCenter::defaultCenter().addObserver(this, "", [&](const core::Notification& n) {
        if (n.name.rfind("ui.", 0) == 0) names.push_back(n.name);
    });

    // Device turns are reported only once switched on.
    app.rotateToOrientation(core::Orientation::Portrait);
    EXPECT_TRUE(names.empty());
    ApplicationState::beginGeneratingDeviceOrientationNotifications();

    root->allow = false;
    app.rotateToOrientation(core::Orientation::LandscapeLeft);
    EXPECT_EQ(app.statusBarOrientation(), core::Orientation::Portrait);
    EXPECT_TRUE(root->calls.empty());

    root->allow = true;
    app.rotateToOrientation(core::Orientation::LandscapeLeft);
    EXPECT_EQ(root->calls, (std::vector<std::string>{"will 4", "did from 1 at 480"}));
    EXPECT_EQ(app.statusBarOrientation(), core::Orientation::LandscapeLeft);
    EXPECT_EQ(window->frame(), (Rect{0, 0, 480, 320}));
    EXPECT_EQ(app.statusBarFrame(), (Rect{0, 0, 480, 20}));
    EXPECT_EQ(Screen::mainScreen().applicationFrame(), (Rect{0, 20, 480, 300}));
    EXPECT_EQ(names, (std::vector<std::string>{
                         kDeviceOrientationDidChangeNotification, kDeviceOrientationDidChangeNotification,
                         kApplicationWillChangeStatusBarOrientationNotification,
                         kApplicationWillChangeStatusBarFrameNotification,
                         kApplicationDidChangeStatusBarOrientationNotification,
                         kApplicationDidChangeStatusBarFrameNotification}));
}

TEST_F(App, ActivationIsPostedOncePerChange) {
    std::vector<std::string> names;
    core::NotificationCenter::defaultCenter().addObserver(this, "", [&](const core::Notification& n) {
        if (n.name.rfind("ui.application", 0) == 0) names.push_back(n.name);
    });
    ApplicationState::resignActive();  // not active yet: nothing to leave
    ApplicationState::becomeActive();
    ApplicationState::becomeActive();
    EXPECT_TRUE(ApplicationState::isActive());
    ApplicationState::resignActive();
    EXPECT_FALSE(ApplicationState::isActive());
    EXPECT_EQ(names, (std::vector<std::string>{kApplicationDidBecomeActiveNotification,
                                               kApplicationWillResignActiveNotification}));
}

TEST_F(App, WindowsByLevelBadgeUrlsAndPush) {
    auto alert = std::make_shared<Window>();
    alert->setWindowLevel(kWindowLevelAlert);
    auto main = std::make_shared<Window>();
    alert->makeKeyAndVisible();
    main->makeKeyAndVisible();
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{main, alert}));
    EXPECT_EQ(app.keyWindow(), main);
    main->setHidden(true);
    EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<Window>>{alert}));
    EXPECT_EQ(app.keyWindow(), nullptr);

    app.setApplicationIconBadgeNumber(7);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 7);
    EXPECT_FALSE(app.openURL("no scheme"));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"no scheme"}));
    app.registerForRemoteNotificationTypes(7);
    EXPECT_TRUE(app.isRegisteredForRemoteNotifications());

    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(app.writeWindowSnapshots(dir.str() + "/shots", &error)) << error;
    auto shot = gfx::Image::fromFile(dir.str() + "/shots/window-0.png", &error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->pixelWidth(), 640);
}

namespace {

// A stand-in for the desktop's opener: writes its arguments, one a line, to a file beside it
// and exits with the given status.
std::string writeOpener(const testsupport::TempDir& dir, const std::string& name, int status) {
    const std::string path = dir.str() + "/" + name;
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nexit "
                        << status << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string openerArguments(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The address reaches the opener as one argument, without a shell; an opener that cannot be
// started is a false answer, and one that fails afterwards is told to the caller.
TEST(AppOpenURL, ReachesTheDesktopOpenerAndReportsItsFailure) {
    auto& app = Application::sharedApplication();
    auto& loop = core::RunLoop::main();
    loop.setManualClock(false);  // the opener's exit is looked for on the real clock
    testsupport::TempDir dir;
    core::SystemOpener::setLauncher(core::SystemOpener::spawnDetached);
    struct Restore {
        ~Restore() {
            unsetenv("TAMOR_URL_OPENER");
            core::SystemOpener::setLauncher(nullptr);
            Application::sharedApplication().resetForTesting();
        }
    } restore;

    const std::string good = writeOpener(dir, "good-opener", 0);
    setenv("TAMOR_URL_OPENER", good.c_str(), 1);
    const std::string url = "https://tamor.example/a b;touch $HOME/x|`id`";
    std::optional<bool> answered;
    EXPECT_TRUE(app.openURL(url, [&](bool ok) { answered = ok; }));
    ASSERT_TRUE(loop.runUntil([&] { return answered.has_value(); }, 10));
    EXPECT_TRUE(*answered);
    EXPECT_EQ(openerArguments(good + ".args"), url + "\n");

    std::filesystem::remove(good + ".args");
    EXPECT_FALSE(app.openURL("file:///etc/passwd"));
    EXPECT_FALSE(std::filesystem::exists(good + ".args"));

    const std::string bad = writeOpener(dir, "bad-opener", 3);
    setenv("TAMOR_URL_OPENER", bad.c_str(), 1);
    answered.reset();
    EXPECT_TRUE(app.openURL("mailto:ann@mail.example", [&](bool ok) { answered = ok; }));
    ASSERT_TRUE(loop.runUntil([&] { return answered.has_value(); }, 10));
    EXPECT_FALSE(*answered);
    EXPECT_EQ(openerArguments(bad + ".args"), "mailto:ann@mail.example\n");

    setenv("TAMOR_URL_OPENER", (dir.str() + "/no-such-opener").c_str(), 1);
    EXPECT_FALSE(app.openURL("tel://89001234567"));

    core::SystemOpener::setLauncher(nullptr);
    unsetenv("TAMOR_URL_OPENER");
    EXPECT_FALSE(app.openURL("https://tamor.example/"));  // no opener on this machine
}
