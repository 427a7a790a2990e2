#pragma once
// The application's state beside its windows: whether it is in front (active), whether device
// turns are reported, and the status bar's look. Main thread only.
namespace ui {

// Posted on the default notification centre with no object, once per change.
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ui.applicationDidBecomeActive";
inline constexpr const char* kApplicationWillResignActiveNotification = "ui.applicationWillResignActive";

// The status bar's look: the default grey, black see-through, or black.
enum class StatusBarStyle { Default = 0, BlackTranslucent = 1, BlackOpaque = 2 };

class ApplicationState {
public:
    // The application comes to the front or leaves it (at launch, and as the desktop window
    // gains or loses focus); each posts its notification when the state changes.
    static bool isActive();
    static void becomeActive();
    static void resignActive();

    // Device turns are reported (kDeviceOrientationDidChangeNotification) only while on.
    static void beginGeneratingDeviceOrientationNotifications();
    static void endGeneratingDeviceOrientationNotifications();
    static bool isGeneratingDeviceOrientationNotifications();

    static StatusBarStyle statusBarStyle();
    static void setStatusBarStyle(StatusBarStyle style);

    // Back to the state at start (tests; Application::resetForTesting calls it).
    static void resetForTesting();
};

}  // namespace ui
