#pragma once
// The application object: the windows on screen and the key window, the status bar, the badge,
// the network activity indicator, the URLs asked to be opened and the remote-notification
// registration. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/ui/Types.h"

namespace ui {

class View;
class Window;

// Posted on the default notification centre; the object is none, the user info says more.
// Status-bar orientation: {"orientation": int (the old one for Will, the new one for Did)}.
inline constexpr const char* kApplicationWillChangeStatusBarOrientationNotification =
    "ui.applicationWillChangeStatusBarOrientation";
inline constexpr const char* kApplicationDidChangeStatusBarOrientationNotification =
    "ui.applicationDidChangeStatusBarOrientation";
// {"frame": rect} with the new status-bar frame, before and after it changes.
inline constexpr const char* kApplicationWillChangeStatusBarFrameNotification = "ui.applicationWillChangeStatusBarFrame";
inline constexpr const char* kApplicationDidChangeStatusBarFrameNotification = "ui.applicationDidChangeStatusBarFrame";
// The network activity indicator went on or off: {"visible": bool}.
inline constexpr const char* kApplicationNetworkActivityIndicatorDidChangeNotification =
    "ui.applicationNetworkActivityIndicatorDidChange";
inline constexpr const char* kDeviceOrientationDidChangeNotification = "ui.deviceOrientationDidChange";
// The system asks the application to free what it can; the application went to the background.
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification = "ui.applicationDidReceiveMemoryWarning";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "ui.applicationDidEnterBackground";

// Orientations travel as the platform's numbers: 1 portrait, 2 upside down, 3 and 4 landscape.
int orientationValue(core::Orientation o);
core::Orientation orientationFromValue(int value);

class Application {
public:
    static constexpr double kStatusBarHeight = 20;

    static Application& sharedApplication();

    // --- Windows
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    // Visible windows, back to front (by level, then by the order they were shown).
    std::vector<std::shared_ptr<Window>> windows() const;

    // --- Badge, indicator, URLs, push
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    // Posts kApplicationNetworkActivityIndicatorDidChangeNotification when it changes.
    void setNetworkActivityIndicatorVisible(bool on);
    // Hands the URL to the desktop's handler (core::SystemOpener): false when the scheme is not
    // one handed on (mailto, http, https, tel), no handler is installed or it could not be
    // started. A handler that starts and then fails is logged and told to done, when given,
    // on the main loop. Every URL asked for is recorded.
    bool openURL(const std::string& url, std::function<void(bool ok)> done = {});
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return opened_; }
    void registerForRemoteNotificationTypes(unsigned types);
    unsigned registeredRemoteNotificationTypes() const { return remoteTypes_; }
    bool isRegisteredForRemoteNotifications() const { return remoteRegistered_; }

    // The device does not dim or lock while this is set (long uploads set it).
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool on) { idleTimerDisabled_ = on; }
    // The view of the on-screen keyboard's keys (Keyboard::keyboardView), or none before the
    // keyboard first shows. Its frame's y inside its window is how far it was dragged down.
    std::shared_ptr<View> keyboardView() const;

    // --- Status bar and rotation
    core::Orientation statusBarOrientation() const { return core::Device::orientation(); }
    // Posts the will/did-change notifications of the orientation and of the frame.
    void setStatusBarOrientationAnimated(core::Orientation o, bool animated);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden);
    // In the current interface orientation: the top 20 points, empty when hidden.
    Rect statusBarFrame() const;
    // The device turns: the notification goes out, and when the key window's root controller
    // agrees, the interface turns with it: will-rotate, the status bar, every window resized
    // to the turned screen, did-rotate.
    void rotateToOrientation(core::Orientation o);

    // Renders every visible window into DIR/window-N.png (N in back-to-front order).
    bool writeWindowSnapshots(const std::string& dir, std::string* error = nullptr) const;

    // Bookkeeping of windows, called by Window.
    void windowShown(const std::shared_ptr<Window>& w);
    void windowHidden(const std::shared_ptr<Window>& w);
    void setKeyWindow(const std::shared_ptr<Window>& w);

    // Back to the state at start: no windows, no sheets, badge 0, nothing recorded, the
    // keyboard down and the pasteboard empty (for tests).
    void resetForTesting();

private:
    Application() = default;
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    int badge_ = 0;
    bool networkActivity_ = false;
    std::vector<std::string> opened_;
    unsigned remoteTypes_ = 0;
    bool remoteRegistered_ = false;
    bool statusBarHidden_ = false;
    bool idleTimerDisabled_ = false;
};

}  // namespace ui
