#pragma once
// A view whose bounds' origin (the content offset) moves over content larger than itself.
// A pan drags the content; past the edges it follows by half when the view bounces. An offset
// the delegate sets during a drag stands: the drag goes on from there. On
// release it settles where the fling's speed carries it (a page when paging), at once, and the
// deceleration ends kDecelerationDuration later on the main run loop. The delegate hears each
// step. Zooming scales the delegate's zooming view between the minimum and maximum scales.
#include <memory>

#include "platform/core/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool /*decelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZoomingWithView(ScrollView&, View*) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZoomingWithViewAtScale(ScrollView&, View*, double) {}
};

class ScrollView : public View {
public:
    static constexpr double kDecelerationDuration = 0.5;
    static constexpr double kScrollAnimationDuration = 0.3;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // Any offset is taken as given (the caller may go past the edges); the delegate hears it.
    void setContentOffset(Point offset);
    // Animated: the offset changes at once and scrollViewDidEndScrollingAnimation follows
    // after kScrollAnimationDuration.
    void setContentOffsetAnimated(Point offset, bool animated);
    const EdgeInsets& contentInset() const { return inset_; }
    void setContentInset(const EdgeInsets& inset);
    const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& e) { indicatorInsets_ = e; }
    // The range the offset settles in: from minus the top/left inset to the content's far
    // edge plus the bottom/right inset.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    Point clampedOffset(Point p) const;

    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return bounceV_; }
    void setAlwaysBounceVertical(bool on) { bounceV_ = on; }
    bool alwaysBounceHorizontal() const { return bounceH_; }
    void setAlwaysBounceHorizontal(bool on) { bounceH_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool on) { paging_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool showsVerticalScrollIndicator() const { return showsV_; }
    void setShowsVerticalScrollIndicator(bool on) { showsV_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsH_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsH_ = on; }

    bool isTracking() const { return dragging_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // Moves the least that shows the rectangle (in content coordinates).
    void scrollRectToVisibleAnimated(const Rect& rect, bool animated);
    // What a tap on the status bar does: when allowed, back to the top with animation, then
    // scrollViewDidScrollToTop. Answers whether it scrolled.
    bool scrollToTop();

    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale) { setZoomScaleAnimated(scale, false); }
    void setZoomScaleAnimated(double scale, bool animated);
    double minimumZoomScale() const { return minZoom_; }
    void setMinimumZoomScale(double s) { minZoom_ = s; }
    double maximumZoomScale() const { return maxZoom_; }
    void setMaximumZoomScale(double s) { maxZoom_ = s; }
    bool isZooming() const { return zooming_; }
    // Zooms so the rectangle (in the zooming view's coordinates) fills the view, centred.
    void zoomToRectAnimated(const Rect& rect, bool animated);

protected:
    // Called after every change of the offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}
    void boundsSizeDidChange(Size oldSize) override;
    // The pan recogniser joins the view once it is in a tree (it needs the shared owner).
    void didMoveToSuperview() override;

private:
    void setup();
    void handlePan(PanGestureRecognizer& pan);
    Point dragTarget(Point start, Point translation) const;
    Point settleTarget(Point offset, Point velocity) const;
    void startDeceleration(Point target);
    void applyZoom(double scale, const std::shared_ptr<View>& zoomView);
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;

    Size contentSize_;
    EdgeInsets inset_;
    EdgeInsets indicatorInsets_;
    bool bounces_ = true;
    bool bounceV_ = false;
    bool bounceH_ = false;
    bool scrollEnabled_ = true;
    bool paging_ = false;
    bool scrollsToTop_ = true;
    bool showsV_ = true;
    bool showsH_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    double zoomScale_ = 1;
    double minZoom_ = 1;
    double maxZoom_ = 1;
    Point dragStart_;
    Point dragSet_;  // the offset the drag itself last asked for
    double lastMoveTime_ = 0;
    core::RunLoop::TimerId decelerationTimer_ = 0;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace ui
