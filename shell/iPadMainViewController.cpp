#include "shell/iPadMainViewController.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "shell/MainViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/ScreenRoles.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMenuViewController.h"
#include "storage/APIStorage.h"

namespace {

// The backdrop behind the menu and the panes (drawn where no pane covers it).
constexpr gfx::Color kRootBackground{0.16, 0.17, 0.19, 1};
constexpr gfx::Color kWindowBackground{0.10, 0.10, 0.11, 1};

std::shared_ptr<iPadMainViewController>& registered() {
    static std::shared_ptr<iPadMainViewController> instance;
    return instance;
}

std::shared_ptr<PanestackViewController> registeredPanes() {
    auto root = registered();
    return root ? root->panestackViewController() : nullptr;
}

// What the messaging engine asks of the running root, answered from the panes.
class TabletRootHooks : public ChatScreens {
public:
    std::shared_ptr<TamorMessage> openChat() override {
        auto panes = registeredPanes();
        if (!panes) return nullptr;
        for (auto view : {panes->viewAtRight(), panes->viewAtLeft()})
            for (const auto& controller : panes->viewControllersStack())
                if (view && controller->view() == view)
                    if (auto chat = std::dynamic_pointer_cast<ChatScreen>(controller)) return chat->currentChat();
        return nullptr;
    }
    std::shared_ptr<TamorMessage> topChatOfTabNavigation() override { return nullptr; }
    bool dialogsTabIsOnTop() override { return false; }
    void showChatForDialog(const std::shared_ptr<TamorMessage>& dialog) override {
        if (!registered() || !dialog) return;
        auto screen = MainViewController::getChatViewControllerForUserOrGroup(dialog->uid, dialog->chat_id);
        if (!screen) screen = ShellNeighbours::makeChatScreen(dialog);
        iPadMainViewController::pushViewControllerFromLastController(screen);
    }
};

std::shared_ptr<TabletRootHooks>& hooks() {
    static auto instance = std::make_shared<TabletRootHooks>();
    return instance;
}

}  // namespace

// --- UIViewExt

std::shared_ptr<ui::View> UIViewExt::hitTest(ui::Point p, const ui::Event* event) {
    if (isHidden() || !isUserInteractionEnabled() || alpha() < 0.01 || !pointInside(p, event)) return nullptr;
    const auto& subs = subviews();
    if (subs.size() < 2 || subs[1]->subviews().empty()) return ui::View::hitTest(p, event);
    const auto& panesView = subs[1]->subviews()[0];
    if (panesView->subviews().size() < 2) return ui::View::hitTest(p, event);
    const auto& container = panesView->subviews()[1];
    std::shared_ptr<ui::View> found;
    ui::Point at;
    for (const auto& pane : container->subviews()) {
        const ui::Point q = pane->convertPointFromView(p, this);
        if (pane->pointInside(q, event)) {
            found = pane;
            at = q;
        }
    }
    return found ? found->hitTest(at, event) : ui::View::hitTest(p, event);
}

// --- Class methods

std::shared_ptr<iPadMainViewController> iPadMainViewController::init() {
    auto root = std::shared_ptr<iPadMainViewController>(new iPadMainViewController());
    root->start();
    return root;
}

std::shared_ptr<iPadMainViewController> iPadMainViewController::Instance() { return registered(); }

void iPadMainViewController::CleanInstance() {
    auto root = std::move(registered());
    if (ChatScreens::shared() == hooks()) ChatScreens::setShared(nullptr);
    if (root) root->teardown();
}

void iPadMainViewController::pushViewControllerFromController(const ui::ViewControllerPtr& controller,
                                                              const ui::ViewControllerPtr& from) {
    pushViewControllerFromControllerToStart(controller, from, false);
}

void iPadMainViewController::pushViewControllerFromControllerToStart(const ui::ViewControllerPtr& controller,
                                                                     const ui::ViewControllerPtr& from, bool toStart) {
    auto root = registered();
    if (!root || !controller || !root->panes_) return;
    controller->view()->setFrame({0, 0, kPaneWidth, root->rootView_ ? root->rootView_->frame().size.height : 0});
    root->panes_->addViewInSliderInvokeByControllerIsStackStartView(controller, from, toStart);
}

void iPadMainViewController::pushViewControllerFromLastController(const ui::ViewControllerPtr& controller) {
    auto panes = registeredPanes();
    if (!panes) return;
    const auto& stack = panes->viewControllersStack();
    pushViewControllerFromController(controller, stack.empty() ? nullptr : stack.back());
}

void iPadMainViewController::pushViewControllerBySearchingFromView(const ui::ViewControllerPtr& controller,
                                                                   const std::shared_ptr<ui::View>& view) {
    auto panes = registeredPanes();
    if (!panes) return;
    const auto& paneViews = panes->slideViews()->subviews();
    for (auto v = view; v; v = v->superview()) {
        if (std::find(paneViews.begin(), paneViews.end(), v) == paneViews.end()) continue;
        // A copy: the push grows the stack the loop walks, and the opener must outlive that.
        for (ui::ViewControllerPtr pane : panes->viewControllersStack())
            if (pane->isViewLoaded() && pane->view() == v) return pushViewControllerFromController(controller, pane);
        return;
    }
}

void iPadMainViewController::popViewController() {
    if (auto panes = registeredPanes()) panes->popViewController();
}

bool iPadMainViewController::closePaneOf(const ui::ViewController& screen) {
    auto panes = registeredPanes();
    return panes && panes->closePaneOf(screen);
}

bool iPadMainViewController::dismissPopoverOf(const ui::ViewController& screen) {
    auto root = registered();
    if (!root || !root->popover_) return false;
    const ui::ViewControllerPtr& content = root->popover_->contentViewController();
    ui::ViewControllerPtr parent;  // keeps the walk's current holder alive
    for (const ui::ViewController* holder = &screen; holder; holder = (parent = holder->parentViewController()).get()) {
        if (holder != content.get()) continue;
        root->dismissOwnPopover();
        return true;
    }
    return false;
}

void iPadMainViewController::showControllerInPopoverWithSizeFromRectInViewWithDir(
    const ui::ViewControllerPtr& controller, ui::Size size, const ui::Rect& rect, const std::shared_ptr<ui::View>& view,
    unsigned directions) {
    if (auto root = registered()) root->showInPopover(controller, size, rect, view, directions);
}

void iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(const ui::ViewControllerPtr& controller,
                                                                           ui::Size size, const ui::Rect& rect,
                                                                           const std::shared_ptr<ui::View>& view) {
    showControllerInPopoverWithSizeFromRectInViewWithDir(controller, size, rect, view, ui::PopoverArrowDirectionAny);
}

void iPadMainViewController::dismissPopover() {
    if (auto root = registered()) root->dismissOwnPopover();
}

ui::Rect iPadMainViewController::rootFrameFor(core::Orientation orientation) {
    return core::isLandscape(orientation) ? ui::Rect{0, kStatusBarHeight, 1024, 748}
                                          : ui::Rect{0, kStatusBarHeight, 768, 1004};
}

// --- Start and teardown

void iPadMainViewController::start() {
    registered() = std::static_pointer_cast<iPadMainViewController>(self());
    ChatScreens::setShared(hooks());
    // Push registration waits for the device token on the tablet (the application delegate).
    auto engine = MessagesController::sharedController();
    engine->reloadAllDialogs();
    engine->getLongPollServer();
    engine->updateUnreadMessages();
}

// The teardown runs from CleanInstance, not here: a root dropped some other way (or at exit)
// leaves the process-wide stores alone.
iPadMainViewController::~iPadMainViewController() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void iPadMainViewController::closeOpenScreens() {
    if (panes_) panes_->closeAllPanes();
}

void iPadMainViewController::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    preventDismissPopover_ = false;
    dismissOwnPopover();
    // The panes go first, so a screen saves what it holds and stops its timers before the
    // stores it writes to are emptied.
    if (panes_) panes_->closeAllPanes();
    menu_.reset();

    APIStorage::sharedStorage()->cleanUp();
    MessagesController::sharedController()->cleanUp();
    ShellNeighbours::cleanUp(ShellNeighbours::Store::Contacts);
    ShellNeighbours::cleanUp(ShellNeighbours::Store::Media);
    ShellNeighbours::cleanUp(ShellNeighbours::Store::Groups);
    TamorAPIController::Instance()->cleanUp();

    core::NotificationCenter::defaultCenter().removeObserver(this);
}

// --- The view

void iPadMainViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto v = view();
    const ui::Size size = v->bounds().size;
    if (!panes_) {
        rootView_ = std::make_shared<UIViewExt>(ui::Rect{0, 0, size.width, size.height});
        rootView_->setBackgroundColor(kRootBackground);
        panes_ = PanestackViewController::create();

        leftMenuView_ = std::make_shared<ui::View>(ui::Rect{0, 0, kMenuWidth, size.height});
        leftMenuView_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
        menu_ = iPadMenuViewController::initWithFrame({0, 0, kMenuWidth, size.height}, panes_);
        menu_->view()->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
        leftMenuView_->addSubview(menu_->view());

        const ui::Size root = rootView_->bounds().size;
        rightSlideView_ = std::make_shared<ui::View>(ui::Rect{kMenuWidth, 0, root.width - kMenuWidth, root.height});
        rightSlideView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        auto panesView = panes_->view();
        panesView->setFrame({0, 0, rightSlideView_->bounds().width(), rightSlideView_->bounds().height()});
        panesView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        rightSlideView_->addSubview(panesView);

        rootView_->addSubview(leftMenuView_);
        rootView_->addSubview(rightSlideView_);  // the panes lie above the menu
    }
    menu_->viewWillAppear(false);
    menu_->viewDidAppear(false);
    panes_->viewWillAppear(false);
    panes_->viewDidAppear(false);
    v->setBackgroundColor(kWindowBackground);
    v->addSubview(rootView_);
}

void iPadMainViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    if (openChat_ != 0) {
        const std::int32_t peer = std::exchange(openChat_, 0);
        MessagesController::sharedController()->openChat(peer);
    }
}

void iPadMainViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation,
                                                                             double duration) {
    view();  // the root view exists from here on
    ui::View::animateWithDurationAnimations(duration, [&] { rootView_->setFrame(rootFrameFor(orientation)); });
    menu_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    panes_->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

void iPadMainViewController::didRotateFromInterfaceOrientation(core::Orientation old) {
    if (menu_) menu_->didRotateFromInterfaceOrientation(old);
    if (panes_) panes_->didRotateFromInterfaceOrientation(old);
}

// --- Popover

void iPadMainViewController::showInPopover(const ui::ViewControllerPtr& controller, ui::Size size,
                                           const ui::Rect& rect, const std::shared_ptr<ui::View>& view,
                                           unsigned directions) {
    if (!controller || !view || !view->window()) return;
    dismissOwnPopover();
    controller->setContentSizeForViewInPopover(size);
    popover_ = std::make_shared<ui::PopoverController>(controller);
    popover_->setPopoverContentSizeAnimated(size, false);
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(rect, view, directions, true);
    popover_->setDelegate(std::static_pointer_cast<ui::PopoverControllerDelegate>(
        std::static_pointer_cast<iPadMainViewController>(self())));
}

void iPadMainViewController::dismissOwnPopover() {
    auto popover = std::move(popover_);
    if (popover) popover->dismissPopoverAnimated(false);
}

bool iPadMainViewController::popoverControllerShouldDismissPopover(ui::PopoverController&) {
    core::NotificationCenter::defaultCenter().post(kPopoverTryDismiss);
    const bool prevent = std::exchange(preventDismissPopover_, false);
    return !prevent;
}

void iPadMainViewController::popoverControllerDidDismissPopover(ui::PopoverController& popover) {
    if (popover_.get() == &popover) popover_.reset();
}
