#include "shell/PanestackViewController.h"

#include <algorithm>

#include "platform/core/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "shell/ScreenRoles.h"
#include "views/UIFastLabel.h"

namespace {

constexpr int kMarker1Tag = 1;
constexpr int kMarker2Tag = 2;
constexpr double kBorderX = -226;

bool sameFrame(const ui::Rect& a, const ui::Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

}  // namespace

std::shared_ptr<PanestackViewController> PanestackViewController::create() {
    auto controller = std::shared_ptr<PanestackViewController>(new PanestackViewController());
    controller->build();
    return controller;
}

PanestackViewController::PanestackViewController() = default;

PanestackViewController::~PanestackViewController() {
    closeAllPanes();
    if (isViewLoaded()) view()->removeAllAnimations();
}

void PanestackViewController::closeAllPanes() {
    auto panes = std::move(stack_);
    stack_.clear();
    for (const auto& controller : panes) {
        if (controller->isViewLoaded()) controller->view()->removeAllAnimations();
        if (auto closable = std::dynamic_pointer_cast<ForceClosableScreen>(controller)) closable->forceClose();
        if (controller->isViewLoaded()) controller->view()->removeFromSuperview();
    }
    model_.startStack();
}

void PanestackViewController::build() {
    auto v = view();
    const ui::Size size = v->bounds().size;
    borderViews_ = std::make_shared<ui::View>(ui::Rect{kBorderX, -2, 2, size.height});
    borderViews_->setBackgroundColor(gfx::Color::clear());
    for (auto [tag, width] : {std::pair{kMarker1Tag, 1.0}, std::pair{kMarker2Tag, 2.0}}) {
        auto marker = std::make_shared<ui::View>(ui::Rect{0, 0, width, size.height});
        marker->setTag(tag);
        marker->setBackgroundColor(gfx::Color::clear());
        marker->setHidden(true);
        marker->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
        borderViews_->addSubview(marker);
    }
    borderViews_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    v->addSubview(borderViews_);

    slideViews_ = std::make_shared<ui::View>(ui::Rect{0, 0, size.width, size.height});
    slideViews_->setBackgroundColor(gfx::Color::clear());
    slideViews_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    v->setBackgroundColor(gfx::Color::clear());
    v->setFrame(slideViews_->frame());
    v->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    model_.setSize(size.width, size.height);

    std::weak_ptr<PanestackViewController> weak = std::static_pointer_cast<PanestackViewController>(self());
    pan_ = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& r) {
        if (auto me = weak.lock()) me->handlePanFrom(r);
    });
    pan_->maximumNumberOfTouches = 1;
    pan_->setDelaysTouchesBegan(true);
    pan_->setDelaysTouchesEnded(true);
    pan_->setCancelsTouchesInView(true);
    pan_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(weak.lock()));
    v->addGestureRecognizer(pan_);
    v->addSubview(slideViews_);
}

std::shared_ptr<ui::View> PanestackViewController::paneView(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= stack_.size()) return nullptr;
    return stack_[static_cast<std::size_t>(index)]->view();
}

void PanestackViewController::syncSize() {
    const ui::Size size = view()->bounds().size;
    model_.setSize(size.width, size.height);
}

// --- Adding and removing

void PanestackViewController::closePane(const ui::ViewControllerPtr& controller) {
    if (auto closable = std::dynamic_pointer_cast<ForceClosableScreen>(controller)) closable->forceClose();
    controller->view()->removeFromSuperview();
}

void PanestackViewController::addShadows(ui::View& pane) {
    const double h = model_.height();
    for (auto [tag, name, x] : {std::tuple{kShadowLeftTag, "ViewShadow", -kShadowWidth},
                                std::tuple{kShadowRightTag, "ViewShadow2", pane.bounds().width()}}) {
        auto shadow = std::make_shared<ui::ImageView>(ui::Rect{x, -4, kShadowWidth, h + 4});
        shadow->setImage(gfx::Image::named(name));
        shadow->setTag(tag);
        shadow->setBackgroundColor(gfx::Color::clear());
        shadow->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
        pane.addSubview(shadow);
    }
    pane.setClipsToBounds(false);
}

void PanestackViewController::addViewInSliderInvokeByControllerIsStackStartView(const ui::ViewControllerPtr& newPane,
                                                                               const ui::ViewControllerPtr& opener,
                                                                               bool stackStart) {
    // Held here: callers may pass panes of the stack itself, which the changes below move.
    const ui::ViewControllerPtr controller = newPane;
    const ui::ViewControllerPtr invoker = opener;
    if (!controller) return;
    syncSize();
    if (stackStart) {
        for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(slideViews_->subviews())) sub->removeFromSuperview();
        for (const auto& pane : std::vector<ui::ViewControllerPtr>(stack_)) closePane(pane);
        stack_.clear();
        model_.startStack();
    }
    if (stack_.empty()) {
        for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(slideViews_->subviews())) sub->removeFromSuperview();
        model_.startStack();
    } else if (stack_.size() >= 2) {
        auto at = std::find(stack_.begin(), stack_.end(), invoker);
        if (at == stack_.end()) return;  // not opened from a pane: nothing changes
        std::size_t index = static_cast<std::size_t>(at - stack_.begin());
        // A screen inside a container pane opens next to that pane.
        if (auto parent = invoker->parentViewController()) {
            auto p = std::find(stack_.begin(), stack_.end(), parent);
            if (p != stack_.end()) index = static_cast<std::size_t>(p - stack_.begin());
        }
        while (stack_.size() > index + 1) {
            auto pane = stack_.back();
            stack_.pop_back();
            closePane(pane);
        }
        model_.removeAfter(index);
    }
    if (stack_.size() >= 1 && std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        // Already a pane (a screen opened again from its own row): it moves to the end.
        takeOutPaneAtIndex(static_cast<std::size_t>(std::find(stack_.begin(), stack_.end(), controller) - stack_.begin()));
    }

    auto pane = controller->view();
    bool hasShadows = false;
    for (const auto& sub : pane->subviews()) hasShadows = hasShadows || sub->tag() == kShadowLeftTag;
    if (!hasShadows) addShadows(*pane);
    stack_.push_back(controller);

    std::optional<double> invokerRight;
    if (invoker) {
        auto f = invoker->view()->frame();
        invokerRight = f.origin.x + f.size.width;
    }
    const double x = model_.place(pane->frame().size.width, invokerRight);
    pane->setFrame({x, PaneStackModel::kPaneTop, pane->frame().size.width, model_.height() - PaneStackModel::kPaneTop});
    pane->setTag(static_cast<int>(stack_.size()) - 1);
    pane->setHidden(false);
    controller->viewWillAppear(false);
    controller->viewDidAppear(false);
    pane->setAutoresizingMask(ui::AutoresizingFlexibleRightMargin | ui::AutoresizingFlexibleBottomMargin);
    slideViews_->addSubview(pane);
    apply(model_.relayout());
}

void PanestackViewController::popViewController() {
    if (stack_.empty()) return;
    syncSize();
    auto last = stack_.back();
    stack_.pop_back();
    closePane(last);  // a pane that goes saves what it holds, as on every other removal
    apply(model_.popLast());
}

bool PanestackViewController::closePaneOf(const ui::ViewController& screen) {
    ui::ViewControllerPtr parent;  // keeps the walk's current holder alive
    for (const ui::ViewController* holder = &screen; holder; holder = (parent = holder->parentViewController()).get()) {
        auto at = std::find_if(stack_.begin(), stack_.end(), [&](const auto& pane) { return pane.get() == holder; });
        if (at == stack_.end()) continue;
        const auto index = static_cast<std::size_t>(at - stack_.begin());
        while (stack_.size() > index) popViewController();
        return true;
    }
    return false;
}

ui::ViewControllerPtr PanestackViewController::takeOutPaneAtIndex(std::size_t index) {
    if (index >= stack_.size()) return nullptr;
    auto controller = stack_[index];
    auto removedView = controller->view();
    int tag = removedView->tag();
    for (std::size_t i = index + 1; i < stack_.size(); ++i) {
        auto v = stack_[i]->view();
        int old = v->tag();
        v->setTag(tag);
        tag = old;
    }
    removedView->removeFromSuperview();
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(index));
    model_.removeAt(index);
    return controller;
}

// --- Copying the model onto the views

void PanestackViewController::applyNow() {
    const auto& panes = model_.panes();
    const double h = model_.height() - PaneStackModel::kPaneTop;
    for (std::size_t i = 0; i < panes.size() && i < stack_.size(); ++i) {
        auto v = stack_[i]->view();
        const ui::Rect target{panes[i].x, PaneStackModel::kPaneTop, v->frame().size.width, h};
        if (!sameFrame(v->frame(), target)) v->setFrame(target);
        if (v->isHidden() != panes[i].hidden) v->setHidden(panes[i].hidden);
    }
    if (auto m1 = borderViews_->viewWithTag(kMarker1Tag)) m1->setHidden(model_.marker1Hidden());
    if (auto m2 = borderViews_->viewWithTag(kMarker2Tag)) m2->setHidden(model_.marker2Hidden());
}

void PanestackViewController::apply(const std::optional<PaneStackModel::Move>& move) {
    if (!move) return applyNow();
    ui::View::Completion completion;
    if (move->bounceBack) {
        std::weak_ptr<PanestackViewController> weak = std::static_pointer_cast<PanestackViewController>(self());
        completion = [weak, id = move->identifier](bool finished) {
            if (auto me = weak.lock()) me->bounceBackFinished(id, finished);
        };
    }
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(move->duration, 0, 0, [this] { applyNow(); },
                                                                  std::move(completion));
}

void PanestackViewController::arrangeVerticalBar() {
    model_.arrangeVerticalBar();
    applyNow();
}

// --- Dragging

void PanestackViewController::stopRoleAnimations() {
    for (int i : {model_.left(), model_.right(), model_.right2(), model_.left2()})
        if (auto v = paneView(i)) v->removeAllAnimations();
}

void PanestackViewController::handlePanFrom(ui::GestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan) return;
    PaneStackModel::PanState state;
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::Began: state = PaneStackModel::PanState::Began; break;
        case ui::GestureRecognizer::State::Changed: state = PaneStackModel::PanState::Changed; break;
        case ui::GestureRecognizer::State::Ended: state = PaneStackModel::PanState::Ended; break;
        case ui::GestureRecognizer::State::Cancelled: state = PaneStackModel::PanState::Cancelled; break;
        default: return;
    }
    syncSize();
    if (state == PaneStackModel::PanState::Began) stopRoleAnimations();
    const double translation = pan->translationInView(view().get()).x;
    const double location = pan->locationInView(view().get()).x;
    auto result = model_.pan(state, translation, location);
    // The close-all pull throws away every pane but the first, from the last one down.
    for (int i = 0; i < result.closedPanes && stack_.size() > 1; ++i) {
        auto pane = stack_.back();
        stack_.pop_back();
        closePane(pane);
    }
    apply(result.move);
}

void PanestackViewController::bounceBackFinished(const std::string& identifier, bool finished) {
    if (model_.dragDirection() == PaneStackModel::Direction::None && finished) stopRoleAnimations();
    auto result = model_.bounceBack(identifier, finished);
    for (const auto& bounce : result.bounces) {
        auto v = paneView(bounce.pane);
        if (!v) continue;
        ui::BasicAnimation animation;
        animation.keyPath = "position.x";
        animation.fromValue = v->center().x;
        animation.toValue = v->center().x + bounce.distance;
        animation.duration = PaneStackModel::kBounceDuration;
        animation.autoreverses = true;
        v->addAnimationForKey(animation, bounce.key);
    }
    applyNow();
    if (result.arrangeLater) {
        std::weak_ptr<PanestackViewController> weak = std::static_pointer_cast<PanestackViewController>(self());
        core::RunLoop::main().addTimer(PaneStackModel::kArrangeDelay, 0, [weak] {
            if (auto me = weak.lock()) me->callArrangeVerticalBar();
        });
    }
}

bool PanestackViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    auto touched = touch.view();
    auto control = std::dynamic_pointer_cast<ui::Control>(touched);
    if (!control || std::dynamic_pointer_cast<UIFastLabel>(touched)) return true;
    // Live controls keep their touches; rich text and dead controls let the drag through.
    return control->isHidden() || !control->isUserInteractionEnabled() || !control->isEnabled();
}

// --- Rotation

void PanestackViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation,
                                                                                double duration) {
    const ui::Size size = view()->bounds().size;
    model_.rotate(size.width, size.height);
    applyNow();
    for (const auto& controller : stack_) {
        slideViews_->bringSubviewToFront(controller->view().get());
        controller->willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    }
}

void PanestackViewController::didRotateFromInterfaceOrientation(core::Orientation old) {
    for (const auto& controller : stack_) controller->didRotateFromInterfaceOrientation(old);
    model_.showRoles();
    applyNow();
}
