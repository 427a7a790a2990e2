#pragma once
// A navigation controller that is safe to drive while an animated transition runs: pops, pops
// to the root and stack replacements asked for during a transition wait in a queue and run one
// per finished transition; pushes during a transition or under a modal screen are dropped. It
// also slides a screen's custom back button in from the bar's middle on push and back on pop.
// Main thread only: a deferred operation may call back into the controller while it runs.
#include <deque>
#include <functional>
#include <memory>

#include "platform/ui/NavigationController.h"
#include "shell/CustomBackgroundNavigationBar.h"

class BufferedNavigationController : public ui::NavigationController, public ui::NavigationControllerDelegate {
public:
    static constexpr double kBackButtonSlideDuration = 0.35;

    // Made through create (the controller is its own delegate, which needs its shared pointer).
    template <class T = BufferedNavigationController, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        c->setDelegate(std::static_pointer_cast<ui::NavigationControllerDelegate>(c));
        return c;
    }
    static std::shared_ptr<BufferedNavigationController> initWithRootViewController(const ui::ViewControllerPtr& root);

    BufferedNavigationController();
    ~BufferedNavigationController() override;

    // Dropped (false) while a transition runs or a modal screen is presented by this controller.
    bool pushViewControllerAnimated(const ui::ViewControllerPtr& controller, bool animated) override;
    // Null when deferred.
    ui::ViewControllerPtr popViewControllerAnimated(bool animated) override;
    // Empty when deferred.
    std::vector<ui::ViewControllerPtr> popToRootViewControllerAnimated(bool animated) override;
    void setViewControllersAnimated(std::vector<ui::ViewControllerPtr> controllers, bool animated) override;

    // Queues any operation; runs the head of the queue at once when no transition runs.
    void pushCodeBlock(std::function<void()> block);
    void runNextBlock();

    void navigationControllerWillShowViewControllerAnimated(ui::NavigationController&, ui::ViewController& shown,
                                                            bool animated) override;
    void navigationControllerDidShowViewControllerAnimated(ui::NavigationController&, ui::ViewController& shown,
                                                           bool animated) override;

    bool transitioning() const { return transitioning_; }
    bool showByPush() const { return showByPush_; }
    std::size_t queuedBlockCount() const { return stack_.size(); }
    // The root bar with its background operations.
    std::shared_ptr<CustomBackgroundNavigationBar> customNavigationBar() const;

private:
    ui::ViewControllerPtr runPop(bool animated);
    std::weak_ptr<BufferedNavigationController> weakSelf();

    std::deque<std::function<void()>> stack_;  // deferred operations, first in first out
    bool transitioning_ = false;
    bool showByPush_ = false;
};
