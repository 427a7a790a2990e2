#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace ui {

TabBarController::TabBarController() : tabBar_(std::make_shared<TabBar>()) {}

void TabBarController::loadView() {
    auto v = std::make_shared<LayoutView>(Screen::mainScreen().applicationFrame());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    std::weak_ptr<TabBarController> weak = std::static_pointer_cast<TabBarController>(self());
    v->setLayoutHandler([weak](LayoutView& view) {
        if (auto s = weak.lock()) s->layout(view);
    });
    tabBar_->setTapHandler([weak](int index) {
        if (auto s = weak.lock()) s->tapTabAtIndex(index);
    });
    v->addSubview(tabBar_);
    setView(v);
    placeSelectedView();
}

void TabBarController::layout(LayoutView& view) {
    Rect b = view.bounds();
    tabBar_->setFrame({b.x(), b.maxY() - TabBar::kHeight, b.width(), TabBar::kHeight});
    if (auto c = selectedViewController(); c && c->isViewLoaded())
        c->view()->setFrame({b.x(), b.y(), b.width(), std::max(0.0, b.height() - TabBar::kHeight)});
}

void TabBarController::placeSelectedView() {
    auto c = selectedViewController();
    if (!c || !isViewLoaded()) return;
    auto v = c->view();
    Rect b = view()->bounds();
    v->setFrame({b.x(), b.y(), b.width(), std::max(0.0, b.height() - TabBar::kHeight)});
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (v->superview() != view()) view()->insertSubviewBelowSubview(v, tabBar_.get());
}

std::vector<ViewControllerPtr> TabBarController::childrenOnScreen() const {
    if (auto c = selectedViewController()) return {c};
    return {};
}

ViewControllerPtr TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(controllers_.size())) return nullptr;
    return controllers_[static_cast<std::size_t>(selected_)];
}

void TabBarController::setViewControllersAnimated(std::vector<ViewControllerPtr> controllers, bool) {
    auto old = selectedViewController();
    auto clean = acceptableChildren(controllers);
    bool onScreen = isVisible();
    auto next = clean.empty() ? nullptr : (std::find(clean.begin(), clean.end(), old) != clean.end() ? old : clean[0]);
    if (onScreen && old != next) {
        if (old) old->beginAppearanceTransition(false, false);
        if (next) next->beginAppearanceTransition(true, false);
    }
    if (old && old != next && old->isViewLoaded()) old->view()->removeFromSuperview();
    for (auto& c : controllers_)
        if (std::find(clean.begin(), clean.end(), c) == clean.end()) c->removeFromParentViewController();
    for (auto& c : clean) addChildViewController(c);
    controllers_ = std::move(clean);
    selected_ = next ? static_cast<int>(std::find(controllers_.begin(), controllers_.end(), next) - controllers_.begin())
                     : -1;
    std::vector<TabBarItemPtr> items;
    for (auto& c : controllers_) items.push_back(c->tabBarItem());
    tabBar_->setItems(std::move(items));
    tabBar_->setSelectedIndex(selected_);
    placeSelectedView();
    if (onScreen && old != next) {
        if (old) old->endAppearanceTransition();
        if (next) next->endAppearanceTransition();
    }
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(controllers_.size()) || index == selected_) return;
    auto old = selectedViewController();
    auto next = controllers_[static_cast<std::size_t>(index)];
    bool onScreen = isVisible();
    if (onScreen) {
        if (old) old->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    selected_ = index;
    tabBar_->setSelectedIndex(index);
    placeSelectedView();
    if (onScreen) {
        if (old) old->endAppearanceTransition();
        next->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(const ViewControllerPtr& controller) {
    auto it = std::find(controllers_.begin(), controllers_.end(), controller);
    if (it != controllers_.end()) setSelectedIndex(static_cast<int>(it - controllers_.begin()));
}

void TabBarController::tapTabAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(controllers_.size())) return;
    auto c = controllers_[static_cast<std::size_t>(index)];
    auto d = delegate();
    if (d && !d->tabBarControllerShouldSelectViewController(*this, *c)) return;
    if (index == selected_) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) nav->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    if (d) d->tabBarControllerDidSelectViewController(*this, *c);
}

}  // namespace ui
