#pragma once
// The base of everything on screen. A view has a frame in its superview, made of its center,
// the size of its bounds and its transform; it draws into its bounds through gfx::Context and
// holds subviews in back-to-front order. Views live on the main thread and are held by
// std::shared_ptr; a view keeps its subviews alive, never its superview.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Types.h"

namespace ui {

class GestureRecognizer;
class Window;
struct AnimationTransaction;

// A keyed animation of one layer property ("position.x", "opacity", "transform.rotation").
// The view's own value does not change; the animation only runs for its time and then reports.
struct BasicAnimation {
    std::string keyPath;
    double fromValue = 0;
    double toValue = 0;
    double duration = 0.25;
    double beginTimeOffset = 0;  // seconds after adding
    bool autoreverses = false;
    double repeatCount = 0;  // 0 and 1 run once
    // Called once when the animation ends: finished is false when it was removed early.
    std::function<void(bool finished)> didStop;

    // Seconds from adding to the end: duration, doubled when it autoreverses, times repeats.
    double totalTime() const;
    // The animated value this many seconds after adding.
    double valueAt(double elapsed) const;
};

class View : public core::Object {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- Geometry
    // With a transform, the frame is the bounding box of the turned bounds. Setting it moves
    // the center, and under a transform that keeps the axes (turns by right angles, scales)
    // also gives the bounds the size that the transform maps onto the frame; under any other
    // it moves the center only.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& t);

    // Points between this view's coordinates and another view's in the same tree (a null
    // view means the window, or the root of the tree).
    Point convertPointToView(Point p, const View* view) const;
    Point convertPointFromView(Point p, const View* view) const;
    Rect convertRectToView(const Rect& r, const View* view) const;
    Rect convertRectFromView(const Rect& r, const View* view) const;
    // This view's bounds coordinates to its superview's.
    AffineTransform toSuperview() const;

    // --- Appearance
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    // As wide as the ids the screens keep in it (member, post and comment ids pass 2^31).
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::optional<gfx::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    // A pattern colour: the image repeated over the whole background from the bounds' origin,
    // drawn in place of the background colour while set.
    const std::optional<gfx::Image>& backgroundPatternImage() const { return backgroundPattern_; }
    void setBackgroundPatternImage(std::optional<gfx::Image> image);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m);
    // A linear gradient of opacity over the view and its subtree: start and end are in units
    // of the bounds (0, 0 the top left, 1, 1 the bottom right), each stop an opacity at a
    // place between them. Used to fade content out towards edges.
    struct GradientMask {
        Point start;
        Point end;
        std::vector<gfx::Context::GradientStop> stops;
    };
    const std::optional<GradientMask>& gradientMask() const { return gradientMask_; }
    void setGradientMask(std::optional<GradientMask> mask);

    // --- Input
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
    // While an exclusive view is touched no other view gets touches, and the other way round.
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool on) { exclusiveTouch_ = on; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool on) { multipleTouchEnabled_ = on; }

    // --- Autoresizing
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

    // --- Hierarchy
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The window at the root of this view's tree, if any.
    std::shared_ptr<Window> window() const;
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAtIndex(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelowSubview(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAboveSubview(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAtIndexWithSubviewAtIndex(std::size_t a, std::size_t b);
    bool isDescendantOfView(const View* view) const;
    // This view or the first descendant (depth first) with the tag.
    std::shared_ptr<View> viewWithTag(std::int64_t tag);

    // --- Layout and drawing
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view and then its subviews when they asked for it.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    // Draws this view's own content in its bounds' coordinates; the background is drawn
    // before, the subviews after.
    virtual void drawRect(gfx::Context& context, const Rect& rect);
    // Draws the view and its subtree, the context's origin at the view's bounds origin.
    void renderInContext(gfx::Context& context);

    // --- Hit testing and touches
    // The deepest visible, interactive view under the point (in this view's coordinates).
    virtual std::shared_ptr<View> hitTest(Point p, const Event* event);
    virtual bool pointInside(Point p, const Event* event) const;
    // By default a view hands touches on to its superview.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // --- First responder (text input)
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<View> firstResponder();
    // Resigns the first responder when it is this view or inside it.
    bool endEditing(bool force);

    // --- View animations. The animation block's changes take effect at once; the completion
    // runs on the main run loop after delay + duration with finished true, or earlier with
    // false when an animated view's animations are removed.
    using Completion = std::function<void(bool finished)>;
    static void animateWithDurationAnimations(double duration, const std::function<void()>& animations);
    static void animateWithDurationAnimationsCompletion(double duration, const std::function<void()>& animations,
                                                        Completion completion);
    static void animateWithDurationDelayOptionsAnimationsCompletion(double duration, double delay, unsigned options,
                                                                    const std::function<void()>& animations,
                                                                    Completion completion);
    // Switched off, every animation completes on the next turn of the run loop.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    // The older form: changes between begin and commit form one animation.
    static void beginAnimationsContext(const std::string& animationId);
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationDidStopBlock(Completion block);
    static void commitAnimations();

    // --- Keyed layer animations
    void addAnimationForKey(const BasicAnimation& animation, const std::string& key);
    const BasicAnimation* animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    // Ends keyed animations and view animations that touched this view, as not finished.
    void removeAllAnimations();

protected:
    // Hooks for subclasses when the tree changes.
    virtual void willMoveToSuperview(View*) {}
    virtual void didMoveToSuperview() {}
    // Called after the bounds' size changed (subviews already autoresized).
    virtual void boundsSizeDidChange(Size) {}

private:
    friend class Window;
    void sizeChanged(Size oldSize);
    void resizeSubviewsWithOldSize(Size oldSize);
    void autoresizeWithOldSuperviewSize(Size oldSize, Size newSize);
    void noteAnimatedChange();
    void detach(const View* view);
    void renderSubtree(gfx::Context& context, double inheritedAlpha);

    struct KeyedAnimation {
        BasicAnimation animation;
        std::uint64_t timer = 0;
        double addedAt = 0;
    };
    void finishKeyed(const std::string& key, bool finished);

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    std::int64_t tag_ = 0;
    std::optional<gfx::Color> backgroundColor_;
    std::optional<gfx::Image> backgroundPattern_;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::optional<GradientMask> gradientMask_;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::map<std::string, KeyedAnimation> keyed_;
    std::vector<std::weak_ptr<AnimationTransaction>> transactions_;
};

using ViewPtr = std::shared_ptr<View>;

}  // namespace ui
