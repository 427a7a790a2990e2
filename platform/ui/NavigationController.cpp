#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Screen.h"

namespace ui {

struct NavigationController::Transition {
    ViewControllerPtr from, to;
    bool onScreen = false;
    bool animated = false;
    std::vector<ViewControllerPtr> removed;  // leave their parent once they have disappeared
    core::RunLoop::TimerId timer = 0;
};

NavigationController::NavigationController(std::shared_ptr<NavigationBar> bar)
    : bar_(bar ? std::move(bar) : std::make_shared<NavigationBar>()) {}

NavigationController::~NavigationController() {
    if (pending_ && pending_->timer) core::RunLoop::main().cancelTimer(pending_->timer);
}

std::shared_ptr<NavigationController> NavigationController::initWithRootViewController(const ViewControllerPtr& root) {
    auto nav = std::make_shared<NavigationController>();
    if (root) nav->setViewControllers({root});
    return nav;
}

ViewControllerPtr NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

void NavigationController::loadView() {
    auto v = std::make_shared<LayoutView>(Screen::mainScreen().applicationFrame());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    v->setClipsToBounds(true);
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(self());
    v->setLayoutHandler([weak](LayoutView& view) {
        if (auto s = weak.lock()) s->layout(view);
    });
    bar_->setBackHandler([weak] {
        if (auto s = weak.lock()) s->popViewControllerAnimated(true);
    });
    v->addSubview(bar_);
    setView(v);
    placeTopView();
}

Rect NavigationController::contentFrame() const {
    Rect b = isViewLoaded() ? const_cast<NavigationController*>(this)->view()->bounds() : Rect{};
    if (barHidden_) return b;
    return {b.x(), b.y() + NavigationBar::kHeight, b.width(), std::max(0.0, b.height() - NavigationBar::kHeight)};
}

void NavigationController::layout(LayoutView& view) {
    Rect b = view.bounds();
    bar_->setFrame({b.x(), b.y(), b.width(), NavigationBar::kHeight});
    bar_->setHidden(barHidden_);
    bar_->layoutIfNeeded();
    if (auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(contentFrame());
}

void NavigationController::placeTopView() {
    auto top = topViewController();
    if (!top || !isViewLoaded()) return;
    auto v = top->view();
    v->setFrame(contentFrame());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (v->superview() != view()) view()->insertSubviewBelowSubview(v, bar_.get());
}

void NavigationController::setNavigationBarHiddenAnimated(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) view()->setNeedsLayout();
}

std::vector<ViewControllerPtr> NavigationController::childrenOnScreen() const {
    if (auto top = topViewController()) return {top};
    return {};
}

void NavigationController::beginAppearanceTransition(bool appearing, bool animated) {
    bool was = isVisible();
    if (appearing && !was) placeTopView();
    ViewController::beginAppearanceTransition(appearing, animated);
    if (appearing && !was)
        if (auto d = delegate(); d && topViewController())
            d->navigationControllerWillShowViewControllerAnimated(*this, *topViewController(), animated);
}

void NavigationController::endAppearanceTransition() {
    bool appearing = isAppearing();
    ViewController::endAppearanceTransition();
    if (appearing)
        if (auto d = delegate(); d && topViewController())
            d->navigationControllerDidShowViewControllerAnimated(*this, *topViewController(), appearanceAnimated());
}

bool NavigationController::pushViewControllerAnimated(const ViewControllerPtr& controller, bool animated) {
    finishTransition();
    if (!controller || controller->parentViewController() || controller->presentingViewController()) {
        core::logWarning("ui: a controller that is null or already shown elsewhere cannot be pushed");
        return false;
    }
    auto stack = stack_;
    stack.push_back(controller);
    replaceStack(std::move(stack), animated);
    return true;
}

ViewControllerPtr NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    replaceStack({stack_.begin(), stack_.end() - 1}, animated);
    return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewControllerAnimated(stack_.front(), animated);
}

std::vector<ViewControllerPtr> NavigationController::popToViewControllerAnimated(const ViewControllerPtr& controller,
                                                                                 bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    if (it == stack_.end()) return {};
    std::vector<ViewControllerPtr> popped(it + 1, stack_.end());
    if (!popped.empty()) replaceStack({stack_.begin(), it + 1}, animated);
    return popped;
}

void NavigationController::setViewControllersAnimated(std::vector<ViewControllerPtr> controllers, bool animated) {
    auto clean = acceptableChildren(controllers);
    replaceStack(std::move(clean), animated);
}

void NavigationController::replaceStack(std::vector<ViewControllerPtr> stack, bool animated) {
    finishTransition();
    auto from = topViewController();
    std::vector<ViewControllerPtr> removed;
    for (auto& c : stack_)
        if (std::find(stack.begin(), stack.end(), c) == stack.end()) removed.push_back(c);
    for (auto& c : stack) addChildViewController(c);
    stack_ = std::move(stack);
    std::vector<NavigationItemPtr> items;
    for (auto& c : stack_) items.push_back(c->navigationItem());
    bar_->setItemsAnimated(std::move(items), animated);

    auto to = topViewController();
    if (to == from) {
        for (auto& c : removed) c->removeFromParentViewController();
        return;
    }
    auto t = std::make_shared<Transition>();
    t->removed = std::move(removed);
    t->from = from;
    t->to = to;
    t->onScreen = isVisible();
    t->animated = animated && t->onScreen;
    pending_ = t;
    placeTopView();
    if (t->onScreen) {
        if (auto d = delegate(); d && to) d->navigationControllerWillShowViewControllerAnimated(*this, *to, t->animated);
        if (from) from->beginAppearanceTransition(false, t->animated);
        if (to) to->beginAppearanceTransition(true, t->animated);
    }
    if (!t->animated) return finishTransition();
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(self());
    t->timer = core::RunLoop::main().addTimer(kNavigationTransitionDuration, 0, [weak] {
        if (auto s = weak.lock()) s->finishTransition();
    });
}

void NavigationController::finishTransition() {
    auto t = std::move(pending_);
    if (!t) return;
    if (t->timer) core::RunLoop::main().cancelTimer(t->timer);
    if (t->from && t->from != topViewController() && t->from->isViewLoaded()) {
        auto v = t->from->view();
        if (isViewLoaded() && v->superview() == view()) v->removeFromSuperview();
    }
    if (t->onScreen) {
        if (t->from) t->from->endAppearanceTransition();
        if (t->to) t->to->endAppearanceTransition();
    }
    for (auto& c : t->removed)
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) c->removeFromParentViewController();
    if (!t->onScreen) return;
    if (auto d = delegate(); d && t->to) d->navigationControllerDidShowViewControllerAnimated(*this, *t->to, t->animated);
}

}  // namespace ui
