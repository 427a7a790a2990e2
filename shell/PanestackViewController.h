#pragma once
// The tablet's screens as a row of 480-pt panes right of the menu. Two panes are in view at a
// time (the left and the right pane); panes further left collapse under the left one at x -224
// and the ones further right wait beyond the edge. A screen opened from a pane becomes a new
// pane right of it (every pane right of the opener closes first), the menu starts a new stack,
// and one finger drags the row sideways at half its speed; on release the panes snap to a rest
// layout and bounce. The geometry lives in PaneStackModel; this controller owns the screens
// and their views and copies the model onto them.
//
// Every pane that is thrown away (a new stack, a push from a pane further left, a pop, the
// close-all pull, the controller's own end) is told forceClose first when it plays
// ForceClosableScreen, so a screen saves what it holds and stops its timers. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "shell/PaneStackModel.h"

class PanestackViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr int kShadowLeftTag = 100501;
    static constexpr int kShadowRightTag = 100502;
    static constexpr double kShadowWidth = 10;

    // Builds the views and the drag recogniser.
    static std::shared_ptr<PanestackViewController> create();
    ~PanestackViewController() override;

    // Adds controller as a pane. invoker: the controller that opens it (a pane, the menu, or
    // null); stackStart: every pane closes first and the new one is the only one.
    void addViewInSliderInvokeByControllerIsStackStartView(const ui::ViewControllerPtr& controller,
                                                           const ui::ViewControllerPtr& invoker, bool stackStart);
    // Closes and removes the last pane.
    void popViewController();
    // Closes the pane that holds screen (the screen itself, or a container pane around it) and
    // every pane right of it, last first; false when no pane holds it.
    bool closePaneOf(const ui::ViewController& screen);
    // Closes and removes every pane (the root's teardown).
    void closeAllPanes();
    // Takes the pane at index out of the row without closing it (a screen about to be opened
    // again); the panes after it keep consecutive tags. Answers the controller.
    ui::ViewControllerPtr takeOutPaneAtIndex(std::size_t index);

    void arrangeVerticalBar();
    void callArrangeVerticalBar() { arrangeVerticalBar(); }

    void handlePanFrom(ui::GestureRecognizer& recognizer);
    void bounceBackFinished(const std::string& identifier, bool finished);

    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAll; }
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation old) override;

    const std::vector<ui::ViewControllerPtr>& viewControllersStack() const { return stack_; }
    const std::shared_ptr<ui::View>& slideViews() const { return slideViews_; }
    const std::shared_ptr<ui::View>& borderViews() const { return borderViews_; }
    // The pane views in the roles, or null.
    std::shared_ptr<ui::View> viewAtLeft() const { return paneView(model_.left()); }
    std::shared_ptr<ui::View> viewAtRight() const { return paneView(model_.right()); }
    std::shared_ptr<ui::View> viewAtLeft2() const { return paneView(model_.left2()); }
    std::shared_ptr<ui::View> viewAtRight2() const { return paneView(model_.right2()); }
    const PaneStackModel& model() const { return model_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panRecognizer() const { return pan_; }

protected:
    PanestackViewController();

private:
    void build();
    std::shared_ptr<ui::View> paneView(int index) const;
    void syncSize();
    // Copies the model onto the pane views and markers, inside an animation when given.
    void apply(const std::optional<PaneStackModel::Move>& move);
    void applyNow();
    void stopRoleAnimations();
    void closePane(const ui::ViewControllerPtr& controller);
    void addShadows(ui::View& pane);

    PaneStackModel model_{480, 1000};
    std::vector<ui::ViewControllerPtr> stack_;
    std::shared_ptr<ui::View> slideViews_;
    std::shared_ptr<ui::View> borderViews_;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
};
