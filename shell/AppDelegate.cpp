#include "shell/AppDelegate.h"

#include "platform/core/Seam.h"
#include "shell/ApplicationState.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/transport/TamorNetworkActivityIndicatorManager.h"
#include "messaging/MessagesController.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationState.h"
#include "shell/BufferedNavigationController.h"
#include "shell/LoginAction.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "shell/LoginNavigationController.h"
#include "shell/LoginViewController.h"
#include "shell/UIApplicationCustom.h"

namespace {

// The remote-notification types the client registers for: badge, sound and alert.
constexpr unsigned kRemoteNotificationTypes = 1 | 2 | 4;

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::Instance() {
    static std::shared_ptr<AppDelegate> instance = create();
    return instance;
}

std::shared_ptr<AppDelegate> AppDelegate::create() { return std::shared_ptr<AppDelegate>(new AppDelegate()); }

const std::shared_ptr<UIWindowMy>& AppDelegate::window() {
    if (!window_) {
        window_ = std::make_shared<UIWindowMy>();
        window_->setBackgroundColor(gfx::Color::black());
    }
    return window_;
}

AppDelegate::LaunchRoot AppDelegate::launchRoot() {
    if (!core::CredentialStore::standard().get("secret")) return LaunchRoot::Login;
    return UIApplicationCustom::iPadIdiom() ? LaunchRoot::Tablet : LaunchRoot::Phone;
}

std::int32_t AppDelegate::launchDialog(const core::Json& launchOptions) {
    if (!launchOptions.is_object()) return 0;
    auto payload = launchOptions.find("remoteNotification");
    if (payload == launchOptions.end() || !payload->is_object()) return 0;
    auto data = payload->find("data");
    if (data == payload->end() || !data->is_object() || !data->contains("uid")) return 0;
    return static_cast<std::int32_t>(core::jsonToInt64((*data)["uid"]));
}

std::string AppDelegate::pushTokenString(std::string_view deviceToken) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(deviceToken.size() * 2);
    for (unsigned char byte : deviceToken) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

std::shared_ptr<ui::ViewController> AppDelegate::makeLoginScreen() {
    return LoginNavigationController::initWithRootViewController(LoginViewController::init());
}

std::shared_ptr<ui::ViewController> AppDelegate::makeRoot(std::int32_t openChat) {
    if (UIApplicationCustom::iPadIdiom()) {
        auto root = iPadMainViewController::init();
        root->setOpenChat(openChat);
        return root;
    }
    auto root = MainViewController::initWithRootViewController(std::make_shared<MyUITabBarController>());
    root->setOpenChat(openChat);
    return root;
}

namespace {
std::function<void()>& signedInHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void AppDelegate::setSignedInHandler(std::function<void()> handler) { signedInHandler() = std::move(handler); }
bool AppDelegate::hasSignedInHandler() { return static_cast<bool>(signedInHandler()); }

void AppDelegate::showRootAfterSignIn() {
    switchToViewController(makeRoot(0));
    if (auto& handler = signedInHandler()) handler();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const core::Json& launchOptions) {
    auto& application = ui::Application::sharedApplication();
    ui::ApplicationState::beginGeneratingDeviceOrientationNotifications();
    application.setStatusBarHidden(false);
    TamorNetworkActivityIndicatorManager::sharedManager().setEnabled(true);
    window();
    ui::ApplicationState::setStatusBarStyle(ui::StatusBarStyle::BlackOpaque);
    const std::int32_t dialog = launchDialog(launchOptions);

    switch (launchRoot()) {
        case LaunchRoot::Login:
            switchToViewController(makeLoginScreen());
            break;
        case LaunchRoot::Phone:
        case LaunchRoot::Tablet:
            LoginAction::restoreSession();
            switchToViewController(makeRoot(dialog));
            break;
    }
    window_->makeKeyAndVisible();
    writeFirstRunDefaults();
    application.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
    return true;
}

void AppDelegate::applicationWillResignActive() {
    resignedActive_ = true;
    inBackground_ = true;
    core::NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification);
}

void AppDelegate::applicationDidEnterBackground() { inBackground_ = true; }

void AppDelegate::applicationDidBecomeActive() {
    resignedActive_ = false;
    inBackground_ = false;
    core::NotificationCenter::defaultCenter().post(kApplicationDidBecomeActiveNotification);
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(std::string_view deviceToken) {
    auto defaults = core::UserDefaults::standard();
    defaults->setString("push_token", pushTokenString(deviceToken));
    defaults->synchronize();
    TamorAPIController::Instance()->registerPush();
}

void AppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& description) {
    core::logError("Error: " + description);
}

void AppDelegate::applicationDidReceiveRemoteNotification(const core::Json& payload) {
    if (!(inBackground_ || resignedActive_)) return;  // active: the long poll delivers it
    if (!TamorAPIController::Instance()->isSignedIn()) return;
    const std::int32_t peer = launchDialog(core::Json{{"remoteNotification", payload}});
    if (peer != 0) MessagesController::sharedController()->openChat(peer);
}

void AppDelegate::switchToViewController(std::shared_ptr<ui::ViewController> controller) {
    auto w = window();
    lastSwitchDuration_ = w->rootViewController() ? kRootSwitchDuration : 0;
    auto replace = [&] {
        w->setRootViewController(controller);
        // Panels the program added to the window (the captcha panel) stay above the screens.
        auto rootView = controller ? controller->view() : nullptr;
        for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(w->subviews()))
            if (sub != rootView) w->bringSubviewToFront(sub.get());
    };
    if (lastSwitchDuration_ > 0 && controller) {
        // A cross-dissolve: the new screens fade in over the old ones.
        auto v = controller->view();
        replace();
        v->setAlpha(0);
        ui::View::animateWithDurationAnimations(lastSwitchDuration_, [&] { v->setAlpha(1); });
    } else {
        replace();
    }
}

void AppDelegate::writeFirstRunDefaults() {
    auto defaults = core::UserDefaults::standard();
    auto absent = [&](const char* key) { return defaults->objectForKey(key).is_null(); };
    if (absent("vibr")) {
        for (const char* key : {"vibr", "sound", "label"}) defaults->setBool(key, true);
        defaults->synchronize();
    }
    if (absent("ViewQuality")) defaults->setInteger("ViewQuality", 2);
    if (absent("resetUpload3")) {
        defaults->setBool("uploading", true);
        defaults->setBool("resetUpload3", true);
    }
    if (absent("cacheAudioQ2")) {
        auto alert = std::make_shared<ui::AlertView>(
            core::Strings::localized(kCacheQuestionTitle), core::Strings::localized("UseAudioCacheDesc"),
            std::static_pointer_cast<ui::AlertViewDelegate>(self<AppDelegate>()), core::Strings::localized("No"),
            std::vector<std::string>{core::Strings::localized("Yes")});
        alert->show();
        defaults->setBool("cacheAudioQ2", true);
    }
    defaults->synchronize();
}

void AppDelegate::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) {
    // "Yes" keeps caching on; "No" asks the player to play from the network. An alert closed
    // without either answer leaves the setting absent, which keeps caching on.
    const bool yes = buttonIndex == alert.firstOtherButtonIndex();
    if (!yes && buttonIndex != alert.cancelButtonIndex()) return;
    auto defaults = core::UserDefaults::standard();
    defaults->setBool("CacheAudio", !yes);
    defaults->synchronize();
}

namespace {
const core::Seam signedInSeam{"AppDelegate.SignedIn", [] { return AppDelegate::hasSignedInHandler(); }};
}  // namespace
