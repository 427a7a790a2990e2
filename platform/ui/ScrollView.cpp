#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// How far a release's speed carries the content, in seconds of that speed.
constexpr double kMomentum = 0.35;
// Speeds below this (points per second) leave the content where it is.
constexpr double kFlingSpeed = 50;
// A finger that rested this long before lifting throws nothing.
constexpr double kRestBeforeRelease = 0.1;
}  // namespace

ScrollView::ScrollView() { setup(); }

ScrollView::ScrollView(const Rect& frame) : View(frame) { setup(); }

ScrollView::~ScrollView() {
    if (decelerationTimer_) core::RunLoop::main().cancelTimer(decelerationTimer_);
}

void ScrollView::setup() {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>();
}

void ScrollView::didMoveToSuperview() {
    if (pan_->view()) return;
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    pan_->addTarget([weak](GestureRecognizer& g) {
        if (auto s = weak.lock()) s->handlePan(static_cast<PanGestureRecognizer&>(g));
    });
    pan_->setEnabled(scrollEnabled_);
    addGestureRecognizer(pan_);
}

void ScrollView::setContentSize(Size size) {
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentOffset(Point offset) {
    if (offset == contentOffset()) return;
    Rect b = bounds();
    setBounds({offset, b.size});
    setNeedsLayout();
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffsetAnimated(Point offset, bool animated) {
    if (!animated) return setContentOffset(offset);
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    View::animateWithDurationAnimationsCompletion(
        kScrollAnimationDuration, [&] { setContentOffset(offset); },
        [weak](bool) {
            if (auto s = weak.lock())
                if (auto d = s->delegate()) d->scrollViewDidEndScrollingAnimation(*s);
        });
}

void ScrollView::setContentInset(const EdgeInsets& inset) {
    // The content stays where it was on screen. Only an edge whose inset shrank brings back
    // content that now lies beyond it, and only while no finger holds it: a list held open by a
    // reload header closes when the reload ends, while a list given a larger inset (room above
    // its first row) is not moved by it.
    const EdgeInsets old = inset_;
    inset_ = inset;
    if (!dragging_) {
        const Point o = contentOffset(), within = clampedOffset(o);
        Point p = o;
        if ((inset.top < old.top && o.y < within.y) || (inset.bottom < old.bottom && o.y > within.y)) p.y = within.y;
        if ((inset.left < old.left && o.x < within.x) || (inset.right < old.right && o.x > within.x)) p.x = within.x;
        if (p != o) setContentOffset(p);
    }
    setNeedsLayout();
}

void ScrollView::setScrollEnabled(bool on) {
    scrollEnabled_ = on;
    pan_->setEnabled(on);
}

void ScrollView::boundsSizeDidChange(Size) { setNeedsLayout(); }

Point ScrollView::minimumContentOffset() const { return {-inset_.left, -inset_.top}; }

Point ScrollView::maximumContentOffset() const {
    Point lo = minimumContentOffset();
    return {std::max(lo.x, contentSize_.width + inset_.right - bounds().width()),
            std::max(lo.y, contentSize_.height + inset_.bottom - bounds().height())};
}

Point ScrollView::clampedOffset(Point p) const {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool ScrollView::scrollsHorizontally() const {
    return bounceH_ || contentSize_.width + inset_.left + inset_.right > bounds().width();
}

bool ScrollView::scrollsVertically() const {
    return bounceV_ || contentSize_.height + inset_.top + inset_.bottom > bounds().height();
}

Point ScrollView::dragTarget(Point start, Point t) const {
    Point p{scrollsHorizontally() ? start.x - t.x : start.x, scrollsVertically() ? start.y - t.y : start.y};
    Point c = clampedOffset(p);
    if (!bounces_) return c;
    // Past an edge the content follows the finger by half.
    return {c.x + (p.x - c.x) / 2, c.y + (p.y - c.y) / 2};
}

Point ScrollView::settleTarget(Point offset, Point v) const {
    if (!scrollsHorizontally()) v.x = 0;
    if (!scrollsVertically()) v.y = 0;
    if (std::hypot(v.x, v.y) < kFlingSpeed) v = {0, 0};
    if (!paging_) return clampedOffset({offset.x - v.x * kMomentum, offset.y - v.y * kMomentum});
    // A page at a time: the nearest page boundary, moved one on in the fling's direction.
    auto page = [](double pos, double start, double speed, double size) {
        if (size <= 0) return pos;
        double from = std::round(start / size);
        double to = std::round(pos / size);
        if (speed < -kFlingSpeed) to = std::max(to, from + 1);
        if (speed > kFlingSpeed) to = std::min(to, from - 1);
        to = std::clamp(to, from - 1, from + 1);
        return to * size;
    };
    Size s = bounds().size;
    return clampedOffset({page(offset.x, dragStart_.x, v.x, s.width), page(offset.y, dragStart_.y, v.y, s.height)});
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    using S = GestureRecognizer::State;
    auto d = delegate();
    switch (pan.state()) {
    case S::Began:
        if (decelerationTimer_) {
            core::RunLoop::main().cancelTimer(decelerationTimer_);
            decelerationTimer_ = 0;
            decelerating_ = false;
        }
        dragging_ = true;
        dragStart_ = contentOffset();
        lastMoveTime_ = core::RunLoop::main().now();
        if (d) d->scrollViewWillBeginDragging(*this);
        dragSet_ = dragTarget(dragStart_, pan.translationInView(this));
        setContentOffset(dragSet_);
        break;
    case S::Changed: {
        lastMoveTime_ = core::RunLoop::main().now();
        // The delegate moved the content during the drag (to hold it under the finger while
        // something else follows it): the drag goes on from where the delegate put it.
        const Point now = contentOffset();
        if (now != dragSet_) dragStart_ = {dragStart_.x + now.x - dragSet_.x, dragStart_.y + now.y - dragSet_.y};
        dragSet_ = dragTarget(dragStart_, pan.translationInView(this));
        setContentOffset(dragSet_);
        break;
    }
    case S::Ended:
    case S::Cancelled: {
        dragging_ = false;
        bool rested = core::RunLoop::main().now() - lastMoveTime_ > kRestBeforeRelease;
        Point v = pan.state() == S::Ended && !rested ? pan.velocityInView(this) : Point{0, 0};
        Point target = settleTarget(contentOffset(), v);
        bool decelerate = std::hypot(target.x - contentOffset().x, target.y - contentOffset().y) > 0.5;
        if (d) {
            d->scrollViewDidEndDraggingWillDecelerate(*this, decelerate);
            // The delegate may have changed the insets (a list held open while it reloads):
            // the content settles within the new ones.
            target = settleTarget(contentOffset(), v);
            decelerate = std::hypot(target.x - contentOffset().x, target.y - contentOffset().y) > 0.5;
        }
        if (decelerate) startDeceleration(target);
        break;
    }
    default:
        break;
    }
}

void ScrollView::startDeceleration(Point target) {
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    setContentOffset(target);
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    decelerationTimer_ = core::RunLoop::main().addTimer(kDecelerationDuration, 0, [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->decelerationTimer_ = 0;
        s->decelerating_ = false;
        if (auto d = s->delegate()) d->scrollViewDidEndDecelerating(*s);
    });
}

void ScrollView::scrollRectToVisibleAnimated(const Rect& rect, bool animated) {
    Point o = contentOffset();
    Size s = bounds().size;
    auto axis = [](double pos, double len, double start, double size) {
        if (start < pos || len > size) return start;
        if (start + len > pos + size) return start + len - size;
        return pos;
    };
    Point target = clampedOffset({axis(o.x, rect.width(), rect.x(), s.width), axis(o.y, rect.height(), rect.y(), s.height)});
    if (target != o) setContentOffsetAnimated(target, animated);
}

bool ScrollView::scrollToTop() {
    if (!scrollsToTop_) return false;
    auto d = delegate();
    if (d && !d->scrollViewShouldScrollToTop(*this)) return false;
    Point top{contentOffset().x, minimumContentOffset().y};
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    View::animateWithDurationAnimationsCompletion(
        kScrollAnimationDuration, [&] { setContentOffset(top); },
        [weak](bool) {
            if (auto s = weak.lock())
                if (auto d = s->delegate()) d->scrollViewDidScrollToTop(*s);
        });
    return true;
}

void ScrollView::applyZoom(double scale, const std::shared_ptr<View>& zoomView) {
    zoomScale_ = scale;
    zoomView->setTransform(AffineTransform::scaling(scale, scale));
    Size s = zoomView->bounds().size;
    zoomView->setCenter({s.width * scale / 2, s.height * scale / 2});
    setContentSize({s.width * scale, s.height * scale});
    if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScaleAnimated(double scale, bool animated) {
    auto d = delegate();
    auto zoomView = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!zoomView) return;
    scale = std::clamp(scale, minZoom_, std::max(minZoom_, maxZoom_));
    Point o = contentOffset();
    Size b = bounds().size;
    // Keep the point at the centre of the view where it is.
    Point focus{(o.x + b.width / 2) / zoomScale_, (o.y + b.height / 2) / zoomScale_};
    applyZoom(scale, zoomView);
    setContentOffsetAnimated(clampedOffset({focus.x * scale - b.width / 2, focus.y * scale - b.height / 2}), animated);
}

void ScrollView::zoomToRectAnimated(const Rect& rect, bool animated) {
    auto d = delegate();
    auto zoomView = d ? d->viewForZoomingInScrollView(*this) : nullptr;
    if (!zoomView || rect.width() <= 0 || rect.height() <= 0) return;
    Size b = bounds().size;
    double scale = std::clamp(std::min(b.width / rect.width(), b.height / rect.height()), minZoom_,
                              std::max(minZoom_, maxZoom_));
    zooming_ = true;
    d->scrollViewWillBeginZoomingWithView(*this, zoomView.get());
    applyZoom(scale, zoomView);
    setContentOffset(clampedOffset({rect.midX() * scale - b.width / 2, rect.midY() * scale - b.height / 2}));
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    std::weak_ptr<View> weakZoom = zoomView;
    auto end = [weak, weakZoom, scale](bool) {
        auto s = weak.lock();
        if (!s) return;
        s->zooming_ = false;
        if (auto d = s->delegate()) d->scrollViewDidEndZoomingWithViewAtScale(*s, weakZoom.lock().get(), scale);
    };
    if (animated)
        View::animateWithDurationAnimationsCompletion(kScrollAnimationDuration, [] {}, end);
    else
        end(true);
}

}  // namespace ui
