#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
// Two taps count as one multiple tap when this close in time and place.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 25;
}  // namespace

struct Window::Record {
    int finger = 0;
    TouchPtr touch;
    ViewPtr view;
    std::vector<GestureRecognizerPtr> recognizers;
    bool active = true;       // finger still down
    bool beganSent = false;   // the view has had touchesBegan
    bool endPending = false;  // the finger is up, the view not yet told
    bool cancelled = false;   // the view has been told it lost the touch
    bool done = false;
};

Window::Window() : Window(Screen::mainScreen().boundsForInterfaceOrientation()) {}

Window::Window(const Rect& frame) : View(frame) { View::setHidden(true); }

Window::~Window() = default;

void Window::setHidden(bool hidden) {
    bool was = isHidden();
    View::setHidden(hidden);
    if (root_ && was != hidden) {
        root_->beginAppearanceTransition(!hidden, false);
        root_->endAppearanceTransition();
    }
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    if (hidden)
        Application::sharedApplication().windowHidden(self);
    else
        Application::sharedApplication().windowShown(self);
}

void Window::makeKeyAndVisible() {
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    Application::sharedApplication().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    becomeKeyWindow();
}

bool Window::isKeyWindow() const { return Application::sharedApplication().keyWindow().get() == this; }

void Window::setRootViewController(std::shared_ptr<RootViewController> controller) {
    if (controller == root_) return;
    auto old = root_;
    bool visible = !isHidden();
    if (old && visible) old->beginAppearanceTransition(false, false);
    if (old)
        if (auto v = old->rootView(); v && v->superview().get() == this) v->removeFromSuperview();
    if (old && visible) old->endAppearanceTransition();
    root_ = std::move(controller);
    if (!root_) return;
    if (visible) root_->beginAppearanceTransition(true, false);
    if (auto v = root_->rootView()) {
        v->setFrame(bounds());
        v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        addSubview(v);
    }
    if (visible) root_->endAppearanceTransition();
}

// --- Touches

void Window::touchDown(int finger, Point p) {
    // A finger anywhere but on the edit menu puts the menu away.
    MenuController::sharedMenuController().fingerDownInWindow(*this);
    handle(finger, TouchPhase::Began, p);
}
void Window::touchMove(int finger, Point p) { handle(finger, TouchPhase::Moved, p); }
void Window::touchUp(int finger, Point p) { handle(finger, TouchPhase::Ended, p); }
void Window::touchCancel(int finger) {
    if (auto r = active(finger)) handle(finger, TouchPhase::Cancelled, r->touch->windowLocation());
}

void Window::tap(Point p) {
    touchDown(0, p);
    touchUp(0, p);
}

std::shared_ptr<Window::Record> Window::active(int finger) const {
    for (auto& r : records_)
        if (r->active && r->finger == finger) return r;
    return nullptr;
}

Event Window::makeEvent(double now) const {
    Event e;
    e.timestamp = now;
    for (auto& r : records_)
        if (r->active || r->touch->phase() == TouchPhase::Ended || r->touch->phase() == TouchPhase::Cancelled)
            if (!r->done) e.allTouches.push_back(r->touch);
    return e;
}

void Window::handle(int finger, TouchPhase phase, Point p) {
    double now = core::RunLoop::main().now();
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    std::shared_ptr<Record> r;
    if (phase == TouchPhase::Began) {
        if (active(finger)) return;  // that finger is already down
        // A finger lands on what the screen shows once pending layout is done: a table
        // reloaded since the last pass has no cells where its rows now are until then.
        layoutIfNeeded();
        ViewPtr target = hitTest(p, nullptr);
        if (!target) return;
        // An exclusive view takes no touch while others are touched, and blocks others.
        for (auto& other : records_) {
            if (!other->active || other->view == target) continue;
            if (target->isExclusiveTouch() || other->view->isExclusiveTouch()) return;
        }
        r = std::make_shared<Record>();
        r->finger = finger;
        r->view = target;
        r->touch = std::make_shared<Touch>();
        auto& t = *r->touch;
        t.view_ = target;
        t.window_ = self;
        t.location_ = t.previous_ = p;
        bool again = lastUpTime_ >= 0 && now - lastUpTime_ <= kMultiTapInterval &&
                     std::hypot(p.x - lastUpPoint_.x, p.y - lastUpPoint_.y) <= kMultiTapDistance;
        t.tapCount_ = again ? lastTapCount_ + 1 : 1;
        for (View* v = target.get(); v; v = v->superview().get()) {
            for (auto& g : v->gestureRecognizers()) {
                if (!g->isEnabled()) continue;
                if (g->isFinished() && g->touches_.empty()) g->resetForNextGesture();
                if (auto d = g->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*g, t)) continue;
                r->recognizers.push_back(g);
            }
        }
        records_.push_back(r);
    } else {
        r = active(finger);
        if (!r) return;
    }

    auto& t = *r->touch;
    t.phase_ = phase;
    t.timestamp_ = now;
    t.previous_ = t.location_;
    t.location_ = p;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) r->active = false;
    if (phase == TouchPhase::Ended) {
        lastUpTime_ = now;
        lastUpPoint_ = p;
        lastTapCount_ = t.tapCount_;
    }
    Event e = makeEvent(now);
    TouchSet one{r->touch};

    for (auto& g : std::vector<GestureRecognizerPtr>(r->recognizers)) {
        if (phase == TouchPhase::Began) g->touches_.push_back(r->touch);
        if (g->isFinished() || !g->isEnabled()) {
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) std::erase(g->touches_, r->touch);
            continue;
        }
        switch (phase) {
        case TouchPhase::Began: g->touchesBegan(one, e); break;
        case TouchPhase::Moved: g->touchesMoved(one, e); break;
        case TouchPhase::Ended: g->touchesEnded(one, e); break;
        case TouchPhase::Cancelled: g->touchesCancelled(one, e); break;
        default: break;
        }
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) std::erase(g->touches_, r->touch);
    }
    deliver(*r, phase, e);
    flush();

    // Recognisers whose gesture is over and whose touches are gone wait for the next one.
    for (auto& g : r->recognizers)
        if (g->isFinished() && g->touches_.empty()) g->resetForNextGesture();
}

bool Window::blocked(const Record& r, bool began) const {
    for (auto& g : r.recognizers) {
        if (g->state() != GestureRecognizer::State::Possible || !g->isEnabled()) continue;
        if (began ? g->delaysTouchesBegan() : g->delaysTouchesEnded()) return true;
    }
    return false;
}

void Window::deliver(Record& r, TouchPhase phase, const Event& e) {
    if (r.cancelled) {
        if (!r.active) r.done = true;
        return;
    }
    TouchSet one{r.touch};
    switch (phase) {
    case TouchPhase::Began:
        if (!blocked(r, true)) {
            r.beganSent = true;
            r.view->touchesBegan(one, e);
        }
        break;
    case TouchPhase::Moved:
        if (r.beganSent) r.view->touchesMoved(one, e);
        break;
    case TouchPhase::Ended:
        r.endPending = true;
        break;
    case TouchPhase::Cancelled:
        if (r.beganSent) r.view->touchesCancelled(one, e);
        r.cancelled = r.done = true;
        break;
    default:
        break;
    }
}

void Window::cancelForView(Record& r) {
    if (r.cancelled || r.done) return;
    r.cancelled = true;
    if (r.beganSent) {
        Event e = makeEvent(core::RunLoop::main().now());
        r.view->touchesCancelled({r.touch}, e);
    }
    if (!r.active) r.done = true;
}

// Hands the view what recognisers held back once nothing holds it any more.
void Window::flush() {
    for (auto& rp : std::vector<std::shared_ptr<Record>>(records_)) {
        Record& r = *rp;
        if (r.cancelled || r.done) continue;
        Event e = makeEvent(core::RunLoop::main().now());
        if (!r.beganSent && !blocked(r, true)) {
            r.beganSent = true;
            r.view->touchesBegan({r.touch}, e);
        }
        if (r.endPending && r.beganSent && !blocked(r, false)) {
            r.endPending = false;
            r.done = true;
            r.view->touchesEnded({r.touch}, e);
        }
        if (!r.active && !r.beganSent && !blocked(r, true) && !r.endPending) r.done = true;
    }
    std::erase_if(records_, [](const auto& r) { return r->done && !r->active; });
}

void Window::recognizerChangedState(GestureRecognizer& g) {
    using S = GestureRecognizer::State;
    if (g.state() == S::Began || g.state() == S::Ended) {
        for (auto& rp : std::vector<std::shared_ptr<Record>>(records_)) {
            auto& list = rp->recognizers;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.get() == &g; });
            if (it == list.end()) continue;
            for (auto& other : std::vector<GestureRecognizerPtr>(list)) {
                if (other.get() == &g || other->state() != S::Possible) continue;
                auto d1 = g.delegate();
                auto d2 = other->delegate();
                bool together =
                    (d1 && d1->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(g, *other)) ||
                    (d2 && d2->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*other, g));
                if (!together) other->applyState(S::Failed);
            }
            if (g.cancelsTouchesInView()) cancelForView(*rp);
        }
    }
    flush();
}

}  // namespace ui
