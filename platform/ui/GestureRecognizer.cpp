#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

Point centroid(const TouchSet& touches) {
    Point c;
    for (auto& t : touches) {
        c.x += t->windowLocation().x;
        c.y += t->windowLocation().y;
    }
    double n = std::max<std::size_t>(1, touches.size());
    return {c.x / n, c.y / n};
}

Point inView(Point windowPoint, const View* view) {
    return view ? view->convertPointFromView(windowPoint, nullptr) : windowPoint;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        if (isActive()) applyState(State::Cancelled);
        else if (state_ == State::Possible) applyState(State::Failed);
    }
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (!other || other.get() == this) return;
    mustFail_.push_back(other);
    other->dependents_.push_back(std::static_pointer_cast<GestureRecognizer>(shared_from_this()));
}

Point GestureRecognizer::locationInView(const View* view) const {
    return inView(touches_.empty() ? lastLocation_ : centroid(touches_), view);
}

Point GestureRecognizer::locationOfTouchInView(std::size_t index, const View* view) const {
    return index < touches_.size() ? touches_[index]->locationInView(view) : Point{};
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
    setState(isActive() ? State::Cancelled : State::Failed);
}

void GestureRecognizer::setState(State s) {
    if (isFinished()) return;
    bool recognising = state_ == State::Possible && (s == State::Began || s == State::Ended);
    if (recognising) {
        if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) {
            s = State::Failed;
        } else {
            for (auto& w : mustFail_) {
                auto other = w.lock();
                if (!other || !other->enabled_) continue;
                if (other->state_ == State::Possible) {
                    pending_ = s;  // decided when the other fails or recognises
                    return;
                }
                if (other->state_ != State::Failed) s = State::Failed;
            }
        }
    }
    applyState(s);
}

void GestureRecognizer::applyState(State s) {
    auto keep = std::static_pointer_cast<GestureRecognizer>(shared_from_this());
    state_ = s;
    pending_.reset();
    if (!touches_.empty()) lastLocation_ = centroid(touches_);
    if (s != State::Failed && s != State::Possible)
        for (auto& action : std::vector<Action>(actions_)) action(*this);
    for (auto& w : std::vector<std::weak_ptr<GestureRecognizer>>(dependents_)) {
        auto d = w.lock();
        if (!d || d->state_ != State::Possible) continue;
        if (s == State::Failed) {
            if (auto p = d->pending_) {
                d->pending_.reset();
                d->setState(*p);
            }
        } else if (s == State::Began || s == State::Ended) {
            d->applyState(State::Failed);
        }
    }
    if (auto v = view())
        if (auto w = v->window()) w->recognizerChangedState(*this);
}

void GestureRecognizer::resetForNextGesture() {
    state_ = State::Possible;
    pending_.reset();
    reset();
}

// --- Tap

void TapGestureRecognizer::touchesBegan(const TouchSet& t, const Event&) {
    if (timer_) core::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
    if (taps_ == 0 && maxTouches_ == 0) start_ = centroid(touches());
    maxTouches_ = std::max(maxTouches_, touches().size());
    if (distance(t.front()->windowLocation(), start_) > 2 * kGestureAllowableMovement && taps_ > 0)
        setState(State::Failed);
    else if (static_cast<int>(maxTouches_) > numberOfTouchesRequired)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& t, const Event&) {
    for (auto& touch : t) {
        if (distance(touch->windowLocation(), start_) > kGestureAllowableMovement) return setState(State::Failed);
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& t, const Event&) {
    // The touches still listed include the ones ending now.
    if (touches().size() > t.size()) return;
    if (static_cast<int>(maxTouches_) != numberOfTouchesRequired) return setState(State::Failed);
    ++taps_;
    maxTouches_ = 0;
    if (taps_ >= numberOfTapsRequired) return setState(Recognized);
    armTimer();
}

void TapGestureRecognizer::armTimer() {
    std::weak_ptr<GestureRecognizer> weak = std::static_pointer_cast<GestureRecognizer>(shared_from_this());
    timer_ = core::RunLoop::main().addTimer(kMaximumTapInterval, 0, [this, weak] {
        auto self = weak.lock();
        if (!self) return;
        timer_ = 0;
        if (state() == State::Possible) setState(State::Failed);
    });
}

void TapGestureRecognizer::reset() {
    if (timer_) core::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
    taps_ = 0;
    maxTouches_ = 0;
}

// --- Long press

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timer_) core::RunLoop::main().cancelTimer(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&) {
    if (static_cast<int>(touches().size()) > numberOfTouchesRequired) {
        cancelTimer();
        return setState(isActive() ? State::Cancelled : State::Failed);
    }
    if (static_cast<int>(touches().size()) < numberOfTouchesRequired) return;
    start_ = centroid(touches());
    std::weak_ptr<GestureRecognizer> weak = std::static_pointer_cast<GestureRecognizer>(shared_from_this());
    timer_ = core::RunLoop::main().addTimer(minimumPressDuration, 0, [this, weak] {
        auto self = weak.lock();
        if (!self) return;
        timer_ = 0;
        if (state() == State::Possible) setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&) {
    if (state() == State::Possible) {
        if (distance(centroid(touches()), start_) > allowableMovement) {
            cancelTimer();
            setState(State::Failed);
        }
    } else if (isActive()) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    cancelTimer();
    setState(isActive() ? State::Ended : State::Failed);
}

void LongPressGestureRecognizer::reset() { cancelTimer(); }

// --- Pan

Point PanGestureRecognizer::translationInView(const View* view) const {
    Point now = inView(touches().empty() ? previous_ : centroid(touches()), view);
    Point from = inView(start_, view);
    return {now.x - from.x + adjust_.x, now.y - from.y + adjust_.y};
}

void PanGestureRecognizer::setTranslationInView(Point translation, const View* view) {
    adjust_ = {0, 0};
    Point t = translationInView(view);
    adjust_ = {translation.x - t.x, translation.y - t.y};
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    Point a = inView({0, 0}, view);
    Point b = inView(velocity_, view);
    return {b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, const Event& e) {
    if (touches().size() > maximumNumberOfTouches) {
        if (state() == State::Possible) setState(State::Failed);
        return;
    }
    if (state() == State::Possible) {
        start_ = centroid(touches());
        adjust_ = {0, 0};
    } else {
        // A finger added mid-pan must not make the centroid jump.
        Point c = centroid(touches());
        adjust_ = {adjust_.x + previous_.x - c.x, adjust_.y + previous_.y - c.y};
    }
    previous_ = centroid(touches());
    previousTime_ = e.timestamp;
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& e) {
    Point c = centroid(touches());
    double dt = e.timestamp - previousTime_;
    if (dt > 0) velocity_ = {(c.x - previous_.x) / dt, (c.y - previous_.y) / dt};
    previous_ = c;
    previousTime_ = e.timestamp;
    if (state() == State::Possible) {
        if (touches().size() < minimumNumberOfTouches || touches().size() > maximumNumberOfTouches) return;
        if (distance(c, start_) > kHysteresis) setState(State::Began);
    } else if (isActive()) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& t, const Event&) {
    if (touches().size() > t.size()) {
        // Some fingers stay: keep the centroid where it was.
        TouchSet rest;
        for (auto& touch : touches())
            if (std::find(t.begin(), t.end(), touch) == t.end()) rest.push_back(touch);
        Point c = centroid(rest);
        adjust_ = {adjust_.x + previous_.x - c.x, adjust_.y + previous_.y - c.y};
        previous_ = c;
        return;
    }
    setState(isActive() ? State::Ended : State::Failed);
}

void PanGestureRecognizer::reset() {
    adjust_ = {0, 0};
    velocity_ = {0, 0};
}

// --- Swipe

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event& e) {
    if (static_cast<int>(touches().size()) > numberOfTouchesRequired) return setState(State::Failed);
    start_ = centroid(touches());
    startTime_ = e.timestamp;
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event& e) {
    if (static_cast<int>(touches().size()) != numberOfTouchesRequired) return;
    Point c = centroid(touches());
    double dx = c.x - start_.x, dy = c.y - start_.y;
    if (e.timestamp - startTime_ > kMaximumDuration) return setState(State::Failed);
    bool horizontal = std::abs(dx) >= std::abs(dy);
    unsigned dir = horizontal ? (dx > 0 ? Right : Left) : (dy > 0 ? Down : Up);
    double along = horizontal ? std::abs(dx) : std::abs(dy);
    double across = horizontal ? std::abs(dy) : std::abs(dx);
    if (along > kGestureAllowableMovement && !(direction & dir)) return setState(State::Failed);
    if (along >= kMinimumDistance && across <= along / 2) setState(Recognized);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
    if (state() == State::Possible) setState(State::Failed);
}

}  // namespace ui
