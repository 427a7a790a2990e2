#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

namespace ui {

unsigned orientationMask(core::Orientation o) {
    switch (o) {
    case core::Orientation::Portrait: return InterfaceOrientationMaskPortrait;
    case core::Orientation::PortraitUpsideDown: return InterfaceOrientationMaskPortraitUpsideDown;
    case core::Orientation::LandscapeLeft: return InterfaceOrientationMaskLandscapeLeft;
    case core::Orientation::LandscapeRight: return InterfaceOrientationMaskLandscapeRight;
    }
    return 0;
}

ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController() = default;

// --- The view

std::shared_ptr<View> ViewController::view() {
    if (!view_) {
        loadView();
        if (!view_) setView(std::make_shared<View>(Screen::mainScreen().applicationFrame()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) { view_ = std::move(view); }

void ViewController::loadView() {
    auto v = std::make_shared<View>(Screen::mainScreen().applicationFrame());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(v);
}

void ViewController::didReceiveMemoryWarning() {
    if (!view_ || view_->window()) return;
    viewWillUnload();
    view_->removeFromSuperview();
    view_.reset();
    viewDidUnload();
}

// --- Appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing == isVisible()) return;
    if (appearing) view();
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    appearanceAnimated_ = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    for (auto& c : childrenOnScreen()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& c : childrenOnScreen()) c->endAppearanceTransition();
}

// --- Rotation

bool ViewController::shouldAutorotateToInterfaceOrientation(core::Orientation o) {
    if (auto c = childForRotation()) return c->shouldAutorotateToInterfaceOrientation(o);
    return (supportedInterfaceOrientations() & orientationMask(o)) != 0;
}

unsigned ViewController::supportedInterfaceOrientations() {
    if (auto c = childForRotation()) return c->supportedInterfaceOrientations();
    return core::Device::isTablet() ? InterfaceOrientationMaskAll : InterfaceOrientationMaskAllButUpsideDown;
}

core::Orientation ViewController::interfaceOrientation() const { return core::Device::orientation(); }

bool ViewController::windowShouldAutorotateTo(core::Orientation o) {
    if (presented_) return presented_->windowShouldAutorotateTo(o);
    return shouldAutorotate() && shouldAutorotateToInterfaceOrientation(o);
}

void ViewController::windowWillRotateTo(core::Orientation o, double duration) {
    rotationDuration_ = duration;
    willRotateToInterfaceOrientationDuration(o, duration);
    for (auto& c : childrenOnScreen()) c->windowWillRotateTo(o, duration);
    if (presented_) presented_->windowWillRotateTo(o, duration);
}

void ViewController::windowDidRotateFrom(core::Orientation old) {
    // The frames have their new sizes by now, which is when the animated part runs.
    willAnimateRotationToInterfaceOrientationDuration(interfaceOrientation(), rotationDuration_);
    didRotateFromInterfaceOrientation(old);
    for (auto& c : childrenOnScreen()) c->windowDidRotateFrom(old);
    if (presented_) presented_->windowDidRotateFrom(old);
}

// --- Items

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem_->setTitle(title_);
    if (tabBarItem_) tabBarItem_->setTitle(title_);
}

TabBarItemPtr ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

BarButtonItemPtr ViewController::editButtonItem() {
    if (!editButton_) {
        std::weak_ptr<ViewController> weak = self();
        editButton_ = std::make_shared<BarButtonItem>(editing_ ? "Done" : "Edit", BarButtonItemStyle::Bordered,
                                                      [weak](BarButtonItem&) {
                                                          if (auto s = weak.lock()) s->setEditingAnimated(!s->editing_, true);
                                                      });
    }
    return editButton_;
}

void ViewController::setEditingAnimated(bool editing, bool) {
    editing_ = editing;
    if (editButton_) {
        editButton_->setTitle(editing ? "Done" : "Edit");
        editButton_->setStyle(editing ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered);
    }
}

// --- Containment

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    if (child->parentViewController().get() == this) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = self();
    child->didMoveToParentViewController(this);
}

void ViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent) return;
    auto keep = self();
    willMoveToParentViewController(nullptr);
    std::erase(parent->children_, keep);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::vector<ViewControllerPtr> ViewController::acceptableChildren(const std::vector<ViewControllerPtr>& controllers) const {
    std::vector<ViewControllerPtr> out;
    for (auto& c : controllers) {
        if (!c || c.get() == this || std::find(out.begin(), out.end(), c) != out.end()) continue;
        auto parent = c->parentViewController();
        if (parent && parent.get() != this) continue;
        out.push_back(c);
    }
    return out;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    return nullptr;
}

// --- Modal presentation

std::shared_ptr<ViewController> ViewController::outermost() {
    auto c = self();
    while (auto p = c->parentViewController()) c = p;
    return c;
}

bool ViewController::presentViewControllerAnimatedCompletion(const std::shared_ptr<ViewController>& controller,
                                                             bool animated, std::function<void()> completion) {
    auto host = outermost();
    if (!controller || controller == host || controller->parentViewController() ||
        controller->presentingViewController() || host->presented_ || host->modalTransitionUnderWay_) {
        core::logWarning("ui: a modal presentation was refused (nothing to present, or one already under way)");
        return false;
    }
    host->presented_ = controller;
    controller->presenting_ = host;
    bool onScreen = host->isVisible();
    auto v = controller->view();
    auto hostView = host->view();
    std::shared_ptr<View> container = hostView->window();
    if (!container) container = hostView->superview();
    Rect final = container ? container->bounds() : hostView->frame();

    if (onScreen) {
        host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    v->setFrame(final);
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (container) container->addSubview(v);

    auto finish = [host, controller, onScreen, completion = std::move(completion)] {
        host->modalTransitionUnderWay_ = false;
        host->presentationUnderWay_ = false;
        if (onScreen) {
            host->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        if (completion) completion();
        if (auto dismissal = std::move(host->pendingDismissal_)) {
            host->pendingDismissal_ = nullptr;
            dismissal();
        }
    };
    if (!animated) {
        finish();
        return true;
    }
    host->modalTransitionUnderWay_ = true;
    host->presentationUnderWay_ = true;
    if (controller->modalTransitionStyle() == ModalTransitionStyle::CrossDissolve)
        v->setAlpha(0);
    else
        v->setFrame(final.offset(0, final.height()));
    View::animateWithDurationAnimationsCompletion(
        kModalTransitionDuration,
        [&] {
            v->setFrame(final);
            v->setAlpha(1);
        },
        [finish](bool) { finish(); });
    return true;
}

bool ViewController::dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion) {
    if (!presented_) {
        if (auto presenter = presentingViewController())
            return presenter->dismissViewControllerAnimatedCompletion(animated, std::move(completion));
        // A controller inside a container presents from the outermost one, so what it
        // presented is dismissed there too.
        auto host = outermost();
        if (host.get() == this || !host->presented_) return false;
        return host->dismissViewControllerAnimatedCompletion(animated, std::move(completion));
    }
    if (modalTransitionUnderWay_) {
        // Still sliding in: a Cancel tapped meanwhile is honoured once it is in place. A second
        // dismissal while one is under way is refused.
        if (presentationUnderWay_ && !pendingDismissal_) {
            auto self = this->self();
            pendingDismissal_ = [self, animated, completion = std::move(completion)]() mutable {
                self->dismissViewControllerAnimatedCompletion(animated, std::move(completion));
            };
            return true;
        }
        core::logWarning("ui: a modal dismissal was refused while a transition is under way");
        return false;
    }
    // Whatever is presented above goes first, at once.
    if (presented_->presented_) presented_->dismissViewControllerAnimatedCompletion(false);
    finishDismissal(animated, std::move(completion));
    return true;
}

void ViewController::finishDismissal(bool animated, std::function<void()> completion) {
    auto host = self();
    auto controller = presented_;
    bool onScreen = controller->isVisible();
    if (onScreen) {
        controller->beginAppearanceTransition(false, animated);
        host->beginAppearanceTransition(true, animated);
    }
    auto v = controller->view();
    auto finish = [host, controller, v, onScreen, completion = std::move(completion)] {
        v->removeFromSuperview();
        v->setAlpha(1);
        host->presented_.reset();
        controller->presenting_.reset();
        host->modalTransitionUnderWay_ = false;
        if (onScreen) {
            controller->endAppearanceTransition();
            host->endAppearanceTransition();
        }
        if (completion) completion();
    };
    if (!animated) {
        finish();
        return;
    }
    modalTransitionUnderWay_ = true;
    Rect f = v->frame();
    bool dissolve = controller->modalTransitionStyle() == ModalTransitionStyle::CrossDissolve;
    View::animateWithDurationAnimationsCompletion(
        kModalTransitionDuration,
        [&] {
            if (dissolve)
                v->setAlpha(0);
            else
                v->setFrame(f.offset(0, f.height()));
        },
        [finish](bool) { finish(); });
}

}  // namespace ui
