#include "platform/ui/Application.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/NotificationCenter.h"
#include "platform/core/SystemOpener.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/ButtonSheet.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"

namespace ui {

int orientationValue(core::Orientation o) {
    switch (o) {
    case core::Orientation::Portrait: return 1;
    case core::Orientation::PortraitUpsideDown: return 2;
    case core::Orientation::LandscapeRight: return 3;
    case core::Orientation::LandscapeLeft: return 4;
    }
    return 1;
}

core::Orientation orientationFromValue(int value) {
    switch (value) {
    case 2: return core::Orientation::PortraitUpsideDown;
    case 3: return core::Orientation::LandscapeRight;
    case 4: return core::Orientation::LandscapeLeft;
    default: return core::Orientation::Portrait;
    }
}

Application& Application::sharedApplication() {
    // Never destroyed: screens held by other statics hide their windows (a popover, the
    // keyboard) as they are torn down at exit, and still tell it so.
    static auto* app = new Application;
    return *app;
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    for (auto& w : windows_)
        if (auto s = w.lock(); s && !s->isHidden()) out.push_back(s);
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->windowLevel() < b->windowLevel(); });
    return out;
}

void Application::windowShown(const std::shared_ptr<Window>& w) {
    std::erase_if(windows_, [&](auto& x) { return x.expired() || x.lock() == w; });
    windows_.push_back(w);
}

void Application::windowHidden(const std::shared_ptr<Window>& w) {
    std::erase_if(windows_, [&](auto& x) { return x.expired() || x.lock() == w; });
    if (keyWindow_.lock() == w) keyWindow_.reset();
}

void Application::setKeyWindow(const std::shared_ptr<Window>& w) { keyWindow_ = w; }

bool Application::canOpenURL(const std::string& url) const { return core::SystemOpener::isAllowed(url); }

bool Application::openURL(const std::string& url, std::function<void(bool ok)> done) {
    opened_.push_back(url);
    return core::SystemOpener::open(url, std::move(done));
}

void Application::registerForRemoteNotificationTypes(unsigned types) {
    remoteTypes_ = types;
    remoteRegistered_ = types != 0;
}

void Application::setNetworkActivityIndicatorVisible(bool on) {
    if (on == networkActivity_) return;
    networkActivity_ = on;
    core::NotificationCenter::defaultCenter().post(kApplicationNetworkActivityIndicatorDidChangeNotification, nullptr,
                                                   {{"visible", on}});
}

Rect Application::statusBarFrame() const {
    if (statusBarHidden_) return {};
    return {0, 0, Screen::mainScreen().boundsForInterfaceOrientation().width(), kStatusBarHeight};
}

void Application::setStatusBarHidden(bool hidden) {
    if (hidden == statusBarHidden_) return;
    const Rect next = hidden ? Rect{} : Rect{0, 0, Screen::mainScreen().boundsForInterfaceOrientation().width(), kStatusBarHeight};
    core::NotificationCenter::defaultCenter().post(kApplicationWillChangeStatusBarFrameNotification, nullptr,
                                                   {{"frame", rectToJson(next)}});
    statusBarHidden_ = hidden;
    core::NotificationCenter::defaultCenter().post(kApplicationDidChangeStatusBarFrameNotification, nullptr,
                                                   {{"frame", rectToJson(statusBarFrame())}});
}

void Application::setStatusBarOrientationAnimated(core::Orientation o, bool) {
    core::Orientation old = statusBarOrientation();
    if (o == old) return;
    auto& center = core::NotificationCenter::defaultCenter();
    center.post(kApplicationWillChangeStatusBarOrientationNotification, nullptr,
                {{"orientation", orientationValue(o)}});
    if (!statusBarHidden_) {
        const double width = Screen::mainScreen().boundsForInterfaceOrientation(o).width();
        center.post(kApplicationWillChangeStatusBarFrameNotification, nullptr,
                    {{"frame", rectToJson(Rect{0, 0, width, kStatusBarHeight})}});
    }
    core::Device::setOrientation(o);
    center.post(kApplicationDidChangeStatusBarOrientationNotification, nullptr,
                {{"orientation", orientationValue(old)}});
    center.post(kApplicationDidChangeStatusBarFrameNotification, nullptr, {{"frame", rectToJson(statusBarFrame())}});
    Keyboard::shared().interfaceDidTurn(old);
}

std::shared_ptr<View> Application::keyboardView() const { return Keyboard::shared().keyboardView(); }

void Application::rotateToOrientation(core::Orientation o) {
    if (ApplicationState::isGeneratingDeviceOrientationNotifications())
        core::NotificationCenter::defaultCenter().postValue(kDeviceOrientationDidChangeNotification, orientationValue(o));
    core::Orientation old = statusBarOrientation();
    if (o == old) return;
    auto key = keyWindow();
    auto root = key ? key->rootViewController() : nullptr;
    if (root && !root->windowShouldAutorotateTo(o)) return;
    constexpr double kRotationDuration = 0.3;
    if (root) root->windowWillRotateTo(o, kRotationDuration);
    setStatusBarOrientationAnimated(o, true);
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation(o);
    for (auto& w : windows()) w->setFrame(w->frameForInterfaceBounds(screen));
    if (root) root->windowDidRotateFrom(old);
}

bool Application::writeWindowSnapshots(const std::string& dir, std::string* error) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    int n = 0;
    for (auto& w : windows()) {
        std::string path = (std::filesystem::path(dir) / ("window-" + std::to_string(n++) + ".png")).string();
        if (!writeSnapshot(*w, path, Screen::mainScreen().scale(), error)) return false;
    }
    return true;
}

void Application::resetForTesting() {
    MenuController::sharedMenuController().resetForTesting();
    ButtonSheet::removeAllForTesting();
    windows_.clear();
    keyWindow_.reset();
    badge_ = 0;
    networkActivity_ = false;
    opened_.clear();
    remoteTypes_ = 0;
    remoteRegistered_ = false;
    statusBarHidden_ = false;
    idleTimerDisabled_ = false;
    Keyboard::shared().resetForTesting();
    Pasteboard::generalPasteboard().resetForTesting();
    ApplicationState::resetForTesting();
}

}  // namespace ui
