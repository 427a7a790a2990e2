#pragma once
// A window: the root of a view tree, shown at a level (higher levels in front), one of them
// the key window. The window turns synthetic input (fingers going down, moving, lifting) into
// touches, hands them to gesture recognisers first and then to the view under the finger.
#include <memory>
#include <vector>

#include "platform/core/Device.h"
#include "platform/ui/View.h"

namespace ui {

class GestureRecognizer;

// What a window needs of the controller at its root; view controllers implement it.
class RootViewController {
public:
    virtual ~RootViewController() = default;
    virtual std::shared_ptr<View> rootView() = 0;
    virtual bool shouldAutorotateToInterfaceOrientation(core::Orientation) { return true; }
    virtual void willRotateToInterfaceOrientationDuration(core::Orientation, double) {}
    virtual void didRotateFromInterfaceOrientation(core::Orientation) {}

    // The window's side: it calls these when it shows or hides the root view and when the
    // interface turns. View controllers take them over to reach their children as well.
    virtual void beginAppearanceTransition(bool /*appearing*/, bool /*animated*/) {}
    virtual void endAppearanceTransition() {}
    virtual bool windowShouldAutorotateTo(core::Orientation o) { return shouldAutorotateToInterfaceOrientation(o); }
    virtual void windowWillRotateTo(core::Orientation o, double duration) {
        willRotateToInterfaceOrientationDuration(o, duration);
    }
    virtual void windowDidRotateFrom(core::Orientation old) { didRotateFromInterfaceOrientation(old); }
};

inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;

class Window : public View {
public:
    // Windows start hidden, as large as the screen in the current interface orientation
    // unless given a frame.
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    void setHidden(bool hidden) override;
    // Called once this window has become the key window.
    virtual void becomeKeyWindow() {}
    // The frame this window takes when the interface turns to a screen of these bounds: the
    // whole screen, unless the window keeps to a strip of it.
    virtual Rect frameForInterfaceBounds(const Rect& screen) const { return screen; }

    // The root controller's view fills the window and follows its size. While the window is
    // visible the old root disappears and the new one appears.
    std::shared_ptr<RootViewController> rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<RootViewController> controller);

    // --- Synthetic input, in window coordinates. A finger is any number that names one touch
    // from down to up; times come from the main run loop's clock.
    void touchDown(int finger, Point p);
    void touchMove(int finger, Point p);
    void touchUp(int finger, Point p);
    void touchCancel(int finger);
    // A whole tap: down and up at the point.
    void tap(Point p);

    // Called by recognisers when their state changes.
    void recognizerChangedState(GestureRecognizer& recognizer);

private:
    struct Record;
    void handle(int finger, TouchPhase phase, Point p);
    std::shared_ptr<Record> active(int finger) const;
    void deliver(Record& r, TouchPhase phase, const Event& e);
    void flush();
    Event makeEvent(double now) const;
    bool blocked(const Record& r, bool began) const;
    void cancelForView(Record& r);

    double level_ = kWindowLevelNormal;
    std::shared_ptr<RootViewController> root_;
    std::vector<std::shared_ptr<Record>> records_;
    double lastUpTime_ = -1;
    Point lastUpPoint_;
    int lastTapCount_ = 0;
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace ui
