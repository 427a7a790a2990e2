#pragma once
// A stack of view controllers under a navigation bar; the top one's view fills the rest.
// Changing the top is a transition: the delegate's will-show and the will-appear and
// will-disappear calls come at once; the views swap, and with animation the did-calls and the
// delegate's did-show follow kNavigationTransitionDuration later on the main run loop. A change
// made while a transition is under way completes that one first. Transitions of a controller
// that is not on screen only change the stack.
#include <memory>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/LayoutView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewControllerAnimated(NavigationController&, ViewController&, bool) {}
    virtual void navigationControllerDidShowViewControllerAnimated(NavigationController&, ViewController&, bool) {}
};

class NavigationController : public ViewController {
public:
    // A custom bar (a subclass) may be given.
    explicit NavigationController(std::shared_ptr<NavigationBar> bar = nullptr);
    ~NavigationController() override;
    static std::shared_ptr<NavigationController> initWithRootViewController(const ViewControllerPtr& root);

    const std::vector<ViewControllerPtr>& viewControllers() const { return stack_; }
    ViewControllerPtr topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top controller, or what it presents modally.
    ViewControllerPtr visibleViewController() const;

    // The four stack changes may be refined by subclasses (a controller that defers them).
    // False, changing nothing, for a null controller or one that is already in a container.
    virtual bool pushViewControllerAnimated(const ViewControllerPtr& controller, bool animated);
    // Null when only the root is left.
    virtual ViewControllerPtr popViewControllerAnimated(bool animated);
    virtual std::vector<ViewControllerPtr> popToRootViewControllerAnimated(bool animated);
    // Empty when the controller is not on the stack.
    std::vector<ViewControllerPtr> popToViewControllerAnimated(const ViewControllerPtr& controller, bool animated);
    // Replaces the whole stack; the transition goes from the old top to the new one.
    virtual void setViewControllersAnimated(std::vector<ViewControllerPtr> controllers, bool animated);
    void setViewControllers(std::vector<ViewControllerPtr> controllers) {
        setViewControllersAnimated(std::move(controllers), false);
    }
    // True between the start of an animated transition and its end.
    bool isTransitioning() const { return pending_ != nullptr; }

    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHiddenAnimated(bool hidden, bool animated);
    void setNavigationBarHidden(bool hidden) { setNavigationBarHiddenAnimated(hidden, false); }
    // Where the top controller's view goes: below the bar when it shows.
    Rect contentFrame() const;

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

    void loadView() override;
    void beginAppearanceTransition(bool appearing, bool animated) override;
    void endAppearanceTransition() override;

protected:
    std::vector<ViewControllerPtr> childrenOnScreen() const override;
    ViewControllerPtr childForRotation() const override { return topViewController(); }

private:
    struct Transition;
    void replaceStack(std::vector<ViewControllerPtr> stack, bool animated);
    void finishTransition();
    void placeTopView();
    void layout(LayoutView& view);

    std::vector<ViewControllerPtr> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<Transition> pending_;
};

using NavigationControllerPtr = std::shared_ptr<NavigationController>;

}  // namespace ui
