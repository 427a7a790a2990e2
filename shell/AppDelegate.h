#pragma once
// The application delegate: the launch (main window, the launch dialog, the stored session
// restored into the API client with the root that fits the device, or the login screen; the
// first-run settings; push registration), the two application-state flags, the push token,
// pushes that arrive while the member is away, and the one root switch that login and logout
// use. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "shell/UIWindowMy.h"

class AppDelegate : public core::Object, public ui::AlertViewDelegate {
public:
    static constexpr double kRootSwitchDuration = 0.5;
    // The first-run question whether to cache audio.
    static constexpr const char* kCacheQuestionTitle = "UseAudioCache";

    // The application's delegate, made on first use.
    static std::shared_ptr<AppDelegate> Instance();
    // A fresh delegate (tests); Instance makes its one the same way.
    static std::shared_ptr<AppDelegate> create();

    // What the launch shows.
    enum class LaunchRoot { Login, Phone, Tablet };
    // Login unless the credential store holds a session ("secret").
    static LaunchRoot launchRoot();
    // The conversation a launch push names: the integer "uid" of its "data", else 0.
    static std::int32_t launchDialog(const core::Json& launchOptions);
    // Each byte as two uppercase hexadecimal digits.
    static std::string pushTokenString(std::string_view deviceToken);

    // The launch, in order: orientation notifications and the status bar, the network activity
    // indicator, the window, the launch dialog from the options' "remoteNotification", the
    // session (restored into the API client and the root for the device shown) or the login
    // screen, the first-run settings, push registration. The overlay windows are the program's
    // (they are needed before: a sign-in may ask for a captcha).
    bool applicationDidFinishLaunchingWithOptions(const core::Json& launchOptions);
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationDidBecomeActive();
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(std::string_view deviceToken);
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& description);
    // Opens the dialog of a push the member tapped while away (signed in only).
    void applicationDidReceiveRemoteNotification(const core::Json& payload);

    // Makes the controller the window's root, cross-dissolving for kRootSwitchDuration when
    // the window had a root (at once otherwise).
    void switchToViewController(std::shared_ptr<ui::ViewController> controller);
    double lastSwitchDuration() const { return lastSwitchDuration_; }

    // The first-run settings, each written only when its guard key is absent; the cache
    // question is asked once.
    void writeFirstRunDefaults();
    // The answer to the cache question: "Yes" (caching on) stores "CacheAudio" false.
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;

    // The login screen in its navigation controller.
    static std::shared_ptr<ui::ViewController> makeLoginScreen();
    // The root for the device (tablet or phone), opening the dialog when it is not 0.
    static std::shared_ptr<ui::ViewController> makeRoot(std::int32_t openChat);
    // After a sign-in on the login screen: a new root for the device is switched to, then the
    // program's own start of a session runs (setSignedInHandler).
    void showRootAfterSignIn();
    static void setSignedInHandler(std::function<void()> handler);
    static bool hasSignedInHandler();

    const std::shared_ptr<UIWindowMy>& window();
    bool inBackground() const { return inBackground_; }
    bool resignedActive() const { return resignedActive_; }

protected:
    AppDelegate() = default;

private:
    std::shared_ptr<UIWindowMy> window_;
    bool inBackground_ = false;
    bool resignedActive_ = false;
    double lastSwitchDuration_ = 0;
};
