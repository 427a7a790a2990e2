#pragma once
// A view controller owns one view, loaded the first time it is asked for, and hears when that
// view appears and disappears, when the interface turns and when memory runs low. Controllers
// nest (a navigation or tab bar controller holds children) and present others modally over
// themselves. Main thread only; held by std::shared_ptr.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

namespace ui {

class NavigationController;
class TabBarController;

// Bits of the orientations a controller supports, as the platform numbers them.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1 << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
    InterfaceOrientationMaskLandscapeRight = 1 << 3,
    InterfaceOrientationMaskLandscapeLeft = 1 << 4,
    InterfaceOrientationMaskLandscape = (1 << 3) | (1 << 4),
    InterfaceOrientationMaskAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
    InterfaceOrientationMaskAllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4),
};
unsigned orientationMask(core::Orientation o);

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

// How long the system's transitions take; their "did" callbacks come this long after.
inline constexpr double kModalTransitionDuration = 0.4;
inline constexpr double kNavigationTransitionDuration = 0.35;

class ViewController : public core::Object, public RootViewController {
public:
    ViewController();
    ~ViewController() override;

    // --- The view
    // Loads the view when it is not loaded yet: loadView, then viewDidLoad.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);
    // Makes the view; by default an empty view the size of the application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillUnload() {}
    virtual void viewDidUnload() {}
    // By default drops the view when it is loaded and not in a window (viewWillUnload,
    // viewDidUnload); it is loaded again the next time it is asked for.
    virtual void didReceiveMemoryWarning();

    // --- Appearance, called in this order around every transition: will, then did.
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Whether the view is on screen or on its way there.
    bool isAppearing() const { return appearance_ == Appearance::Appearing; }
    bool isVisible() const { return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing; }

    // Containers and windows drive appearance through these; the controller forwards them to
    // the children on screen.
    void beginAppearanceTransition(bool appearing, bool animated) override;
    void endAppearanceTransition() override;

    // --- Rotation. The window asks the root; containers ask the child on screen.
    // By default: whether supportedInterfaceOrientations holds the orientation.
    bool shouldAutorotateToInterfaceOrientation(core::Orientation o) override;
    virtual bool shouldAutorotate() { return true; }
    // By default every orientation but upside down on the phone, every one on the tablet.
    virtual unsigned supportedInterfaceOrientations();
    void willRotateToInterfaceOrientationDuration(core::Orientation, double) override {}
    virtual void willAnimateRotationToInterfaceOrientationDuration(core::Orientation, double) {}
    void didRotateFromInterfaceOrientation(core::Orientation) override {}
    core::Orientation interfaceOrientation() const;

    std::shared_ptr<View> rootView() override { return view(); }
    bool windowShouldAutorotateTo(core::Orientation o) override;
    void windowWillRotateTo(core::Orientation o, double duration) override;
    void windowDidRotateFrom(core::Orientation old) override;

    // --- Items
    const std::string& title() const { return title_; }
    // Also the navigation item's title and the tab bar item's title.
    void setTitle(std::string title);
    const NavigationItemPtr& navigationItem() const { return navigationItem_; }
    // Made on first use with the title.
    TabBarItemPtr tabBarItem();
    void setTabBarItem(TabBarItemPtr item) { tabBarItem_ = std::move(item); }
    BarButtonItemPtr editButtonItem();
    bool isEditing() const { return editing_; }
    virtual void setEditingAnimated(bool editing, bool animated);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool on) { hidesBottomBar_ = on; }
    Size contentSizeForViewInPopover() const { return popoverSize_; }
    void setContentSizeForViewInPopover(Size s) { popoverSize_ = s; }

    // --- Containment
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController*) {}
    virtual void didMoveToParentViewController(ViewController*) {}
    // The nearest navigation or tab bar controller above this one.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // --- Modal presentation. The presenting controller is the outermost container of this
    // one; it presents one controller at a time. With animation the presented view slides up
    // (cover) or fades in (cross-dissolve) and the did-callbacks and the completion follow
    // after kModalTransitionDuration on the main run loop; without, they run before the call
    // returns. Answers false, changing nothing, when a presentation cannot start: nothing to
    // present, a controller already shown elsewhere, or one already presented or under way.
    bool presentViewControllerAnimatedCompletion(const std::shared_ptr<ViewController>& controller, bool animated,
                                                 std::function<void()> completion = nullptr);
    bool presentModalViewControllerAnimated(const std::shared_ptr<ViewController>& controller, bool animated) {
        return presentViewControllerAnimatedCompletion(controller, animated);
    }
    // Dismisses what this controller presents, or, when it presents nothing, itself from the
    // controller presenting it. Controllers presented above it go too.
    bool dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion = nullptr);
    bool dismissModalViewControllerAnimated(bool animated) {
        return dismissViewControllerAnimatedCompletion(animated);
    }
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> modalViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }

protected:
    // The children whose views are on screen with this one's; they share its appearance.
    // By default all children.
    virtual std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const { return children_; }
    // The child that answers rotation questions for this one, if any.
    virtual std::shared_ptr<ViewController> childForRotation() const { return nullptr; }
    bool appearanceAnimated() const { return appearanceAnimated_; }
    // The controllers this container may hold, in order: no nulls, no repeats, none that
    // another container holds.
    std::vector<std::shared_ptr<ViewController>> acceptableChildren(
        const std::vector<std::shared_ptr<ViewController>>& controllers) const;
    std::shared_ptr<ViewController> self() {
        return std::static_pointer_cast<ViewController>(shared_from_this());
    }

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    std::shared_ptr<ViewController> outermost();
    void finishDismissal(bool animated, std::function<void()> completion);

    std::shared_ptr<View> view_;
    std::string title_;
    NavigationItemPtr navigationItem_;
    TabBarItemPtr tabBarItem_;
    BarButtonItemPtr editButton_;
    bool editing_ = false;
    bool hidesBottomBar_ = false;
    Size popoverSize_{320, 1100};
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    bool modalTransitionUnderWay_ = false;
    bool presentationUnderWay_ = false;
    // A dismissal asked for while the presentation still slides in, run once it is in place.
    std::function<void()> pendingDismissal_;
    double rotationDuration_ = 0;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

}  // namespace ui
