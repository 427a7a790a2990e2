#pragma once
// The tablet root: after sign-in the whole interface is the menu on the left (288 pt) and the
// stacked panes right of it, in one root view at y 20 below the status bar (768 x 1004 in
// portrait, 1024 x 748 in landscape). Creating it starts the messaging engine; CleanInstance
// at logout closes the panes and empties the process-wide caches and data controllers.
//
// Its class methods are the tablet's navigation, used by every screen: open a screen as a pane
// next to the pane of the screen (or of the view) that opens it, pop the last pane, show the
// one popover. Each does nothing while no tablet root is registered (always on the phone), so
// screens call them unconditionally beside their phone push.
#include <cstdint>
#include <memory>

#include "platform/ui/PopoverController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class iPadMenuViewController;
class PanestackViewController;

// The root view: a pane that has slid over the menu takes the touches there, the topmost pane
// under the finger first.
class UIViewExt : public ui::View {
public:
    using ui::View::View;
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;
};

class iPadMainViewController : public ui::ViewController, public ui::PopoverControllerDelegate {
public:
    static constexpr double kMenuWidth = 288;
    static constexpr double kPaneWidth = 480;
    static constexpr double kStatusBarHeight = 20;
    static constexpr const char* kPopoverTryDismiss = "popoverTryDismiss";

    // Makes the root, registers it as Instance (replacing an earlier one) and starts the
    // messaging engine (dialogs, long poll, counters).
    static std::shared_ptr<iPadMainViewController> init();
    static std::shared_ptr<iPadMainViewController> Instance();
    // Forgets the registered root after its teardown: the popover goes, every pane is closed
    // (forceClose), the menu lets its screens go, and the cache, the messaging engine, the
    // people, media and groups controllers and the API client are emptied, in that order.
    static void CleanInstance();
    // At exit: every pane is closed (each keeps what the member was writing), the stores are
    // left as they are for the next start.
    void closeOpenScreens();

    // --- Navigation (no-ops without a registered root)
    static void pushViewControllerFromController(const ui::ViewControllerPtr& controller,
                                                 const ui::ViewControllerPtr& from);
    // toStart: the new screen starts a new stack.
    static void pushViewControllerFromControllerToStart(const ui::ViewControllerPtr& controller,
                                                        const ui::ViewControllerPtr& from, bool toStart);
    static void pushViewControllerFromLastController(const ui::ViewControllerPtr& controller);
    // Opens the screen next to the pane that holds view; nothing when no pane holds it.
    static void pushViewControllerBySearchingFromView(const ui::ViewControllerPtr& controller,
                                                      const std::shared_ptr<ui::View>& view);
    static void popViewController();
    // A pane's way back: closes the pane that holds screen and every pane right of it; false
    // when the screen is no pane of the registered root.
    static bool closePaneOf(const ui::ViewController& screen);
    // Closes the root's popover when screen is its content or inside it; false otherwise.
    static bool dismissPopoverOf(const ui::ViewController& screen);
    // The one popover: a new one replaces the one showing. Nothing when view is in no window.
    static void showControllerInPopoverWithSizeFromRectInViewWithDir(const ui::ViewControllerPtr& controller,
                                                                     ui::Size size, const ui::Rect& rect,
                                                                     const std::shared_ptr<ui::View>& view,
                                                                     unsigned directions);
    static void showControllerInPopoverWithSizeFromRectInView(const ui::ViewControllerPtr& controller, ui::Size size,
                                                              const ui::Rect& rect,
                                                              const std::shared_ptr<ui::View>& view);
    static void dismissPopover();

    // --- The instance
    ~iPadMainViewController() override;

    const std::shared_ptr<iPadMenuViewController>& menuViewController() const { return menu_; }
    const std::shared_ptr<PanestackViewController>& panestackViewController() const { return panes_; }
    const std::shared_ptr<UIViewExt>& rootView() const { return rootView_; }
    const ui::PopoverControllerPtr& popover() const { return popover_; }
    bool preventDismissPopover() const { return preventDismissPopover_; }
    // Observers of "popoverTryDismiss" set it to keep the popover for that one tap.
    void setPreventDismissPopover(bool on) { preventDismissPopover_ = on; }
    // The conversation of a launch push (a push peer id, 0 none), opened once on appearing.
    std::int32_t openChat() const { return openChat_; }
    void setOpenChat(std::int32_t peer) { openChat_ = peer; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAll; }
    bool shouldAutorotate() override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation old) override;

    bool popoverControllerShouldDismissPopover(ui::PopoverController&) override;
    void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

    // The root view's frame for an orientation.
    static ui::Rect rootFrameFor(core::Orientation orientation);

protected:
    iPadMainViewController() = default;

private:
    void start();
    void teardown();
    void showInPopover(const ui::ViewControllerPtr& controller, ui::Size size, const ui::Rect& rect,
                       const std::shared_ptr<ui::View>& view, unsigned directions);
    void dismissOwnPopover();

    std::shared_ptr<iPadMenuViewController> menu_;
    std::shared_ptr<PanestackViewController> panes_;
    std::shared_ptr<UIViewExt> rootView_;
    std::shared_ptr<ui::View> leftMenuView_;
    std::shared_ptr<ui::View> rightSlideView_;
    ui::PopoverControllerPtr popover_;
    bool preventDismissPopover_ = false;
    std::int32_t openChat_ = 0;
    bool tornDown_ = false;
};
