#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

std::weak_ptr<View> gFirstResponder;

// Moves one axis of a subview when its superview's size changes by delta: the flexible parts
// (margin before, size, margin after) share the change in proportion to their sizes.
void resizeAxis(double& pos, double& len, double oldSuper, double newSuper, bool flexBefore, bool flexSize,
                bool flexAfter) {
    double delta = newSuper - oldSuper;
    int n = flexBefore + flexSize + flexAfter;
    if (delta == 0 || n == 0) return;
    double before = pos, after = oldSuper - pos - len;
    double total = (flexBefore ? before : 0) + (flexSize ? len : 0) + (flexAfter ? after : 0);
    auto share = [&](bool flexible, double part) {
        if (!flexible) return 0.0;
        return total > 0 ? delta * part / total : delta / n;
    };
    double dBefore = share(flexBefore, before);
    double dSize = share(flexSize, len);
    pos += dBefore;
    len = std::max(0.0, len + dSize);
}

}  // namespace

double BasicAnimation::totalTime() const {
    return beginTimeOffset + duration * (autoreverses ? 2 : 1) * std::max(1.0, repeatCount);
}

double BasicAnimation::valueAt(double elapsed) const {
    double t = elapsed - beginTimeOffset;
    if (t <= 0 || duration <= 0) return fromValue;
    if (elapsed >= totalTime()) return autoreverses ? fromValue : toValue;
    double cycle = duration * (autoreverses ? 2 : 1);
    double pos = std::fmod(t, cycle);
    double f = pos <= duration ? pos / duration : (cycle - pos) / duration;
    return fromValue + (toValue - fromValue) * f;
}

View::View() = default;

View::View(const Rect& frame) { setFrame(frame); }

View::~View() {
    for (auto& [key, entry] : keyed_)
        if (entry.timer) core::RunLoop::main().cancelTimer(entry.timer);
}

// --- Geometry

Rect View::frame() const {
    Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    Rect r = transform_.isIdentity() ? local : transform_.apply(local);
    return r.offset(center_.x, center_.y);
}

void View::setFrame(const Rect& f) {
    noteAnimatedChange();
    Rect s = f.standardized();
    center_ = {s.midX(), s.midY()};
    Size size = s.size;
    if (!transform_.isIdentity()) {
        // A transform that keeps the axes (a turn by a multiple of a right angle, a scale)
        // maps the bounds onto the frame one to one, so the new size is the frame's taken
        // back through it. Any other turn makes the frame a bounding box that names no one
        // size: the bounds keep theirs.
        const AffineTransform& t = transform_;
        constexpr double eps = 1e-9;
        if (std::abs(t.b) < eps && std::abs(t.c) < eps && std::abs(t.a) > eps && std::abs(t.d) > eps)
            size = {s.width() / std::abs(t.a), s.height() / std::abs(t.d)};
        else if (std::abs(t.a) < eps && std::abs(t.d) < eps && std::abs(t.b) > eps && std::abs(t.c) > eps)
            size = {s.height() / std::abs(t.b), s.width() / std::abs(t.c)};
        else
            size = bounds_.size;
    }
    if (size != bounds_.size) {
        Size old = bounds_.size;
        bounds_.size = size;
        sizeChanged(old);
    }
}

void View::setBounds(const Rect& b) {
    noteAnimatedChange();
    Size old = bounds_.size;
    bounds_ = b;
    if (old != b.size) sizeChanged(old);
}

void View::setCenter(Point c) {
    noteAnimatedChange();
    center_ = c;
}

void View::setTransform(const AffineTransform& t) {
    noteAnimatedChange();
    transform_ = t;
}

void View::sizeChanged(Size oldSize) {
    if (autoresizesSubviews_) resizeSubviewsWithOldSize(oldSize);
    setNeedsLayout();
    setNeedsDisplay();
    boundsSizeDidChange(oldSize);
}

void View::resizeSubviewsWithOldSize(Size oldSize) {
    for (auto& v : std::vector<ViewPtr>(subviews_)) v->autoresizeWithOldSuperviewSize(oldSize, bounds_.size);
}

void View::autoresizeWithOldSuperviewSize(Size oldSize, Size newSize) {
    unsigned m = autoresizingMask_;
    if (m == AutoresizingNone) return;
    Rect f = frame();
    double x = f.x(), y = f.y(), w = f.width(), h = f.height();
    resizeAxis(x, w, oldSize.width, newSize.width, m & AutoresizingFlexibleLeftMargin, m & AutoresizingFlexibleWidth,
               m & AutoresizingFlexibleRightMargin);
    resizeAxis(y, h, oldSize.height, newSize.height, m & AutoresizingFlexibleTopMargin,
               m & AutoresizingFlexibleHeight, m & AutoresizingFlexibleBottomMargin);
    setFrame({x, y, w, h});
}

AffineTransform View::toSuperview() const {
    Point bc{bounds_.midX(), bounds_.midY()};
    return AffineTransform::translation(-bc.x, -bc.y).concat(transform_).concat(
        AffineTransform::translation(center_.x, center_.y));
}

namespace {
// A view's coordinates to its tree root's.
AffineTransform toRoot(const View* v) {
    AffineTransform t;
    for (; v && v->superview(); v = v->superview().get()) t = t.concat(v->toSuperview());
    return t;
}
}  // namespace

Point View::convertPointToView(Point p, const View* view) const {
    Point root = toRoot(this).apply(p);
    return view ? toRoot(view).inverted().apply(root) : root;
}

Point View::convertPointFromView(Point p, const View* view) const {
    Point root = view ? toRoot(view).apply(p) : p;
    return toRoot(this).inverted().apply(root);
}

Rect View::convertRectToView(const Rect& r, const View* view) const {
    AffineTransform t = toRoot(this);
    if (view) t = t.concat(toRoot(view).inverted());
    return t.apply(r);
}

Rect View::convertRectFromView(const Rect& r, const View* view) const {
    AffineTransform t = view ? toRoot(view) : AffineTransform{};
    return t.concat(toRoot(this).inverted()).apply(r);
}

// --- Appearance

void View::setAlpha(double alpha) {
    noteAnimatedChange();
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

void View::setHidden(bool hidden) { hidden_ = hidden; }

void View::setBackgroundColor(std::optional<gfx::Color> color) {
    noteAnimatedChange();
    backgroundColor_ = color;
    setNeedsDisplay();
}

void View::setBackgroundPatternImage(std::optional<gfx::Image> image) {
    backgroundPattern_ = std::move(image);
    setNeedsDisplay();
}

void View::setContentMode(ContentMode m) {
    contentMode_ = m;
    setNeedsDisplay();
}

// --- Hierarchy

std::shared_ptr<Window> View::window() const {
    const View* v = this;
    std::shared_ptr<View> up;
    while ((up = v->superview())) v = up.get();
    auto* w = dynamic_cast<const Window*>(v);
    return w ? std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(w->shared_from_this())) : nullptr;
}

void View::addSubview(const ViewPtr& view) { insertSubviewAtIndex(view, subviews_.size()); }

void View::insertSubviewAtIndex(const ViewPtr& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    ViewPtr keep = view;
    bool sameParent = view->superview().get() == this;
    if (sameParent) {
        detach(view.get());
    } else {
        view->willMoveToSuperview(this);
        view->removeFromSuperview();
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = std::static_pointer_cast<View>(shared_from_this());
    view->setNeedsLayout();
    if (!sameParent) view->didMoveToSuperview();
}

void View::insertSubviewBelowSubview(const ViewPtr& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewPtr& v) { return v.get() == sibling; });
    std::size_t i = static_cast<std::size_t>(it - subviews_.begin());
    if (it != subviews_.end() && view && view->superview().get() == this) {
        auto cur = std::find(subviews_.begin(), subviews_.end(), view);
        if (cur < it) --i;
    }
    insertSubviewAtIndex(view, i);
}

void View::insertSubviewAboveSubview(const ViewPtr& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewPtr& v) { return v.get() == sibling; });
    if (it == subviews_.end()) return insertSubviewAtIndex(view, subviews_.size());
    std::size_t i = static_cast<std::size_t>(it - subviews_.begin()) + 1;
    if (view && view->superview().get() == this) {
        auto cur = std::find(subviews_.begin(), subviews_.end(), view);
        if (cur < it) --i;
    }
    insertSubviewAtIndex(view, i);
}

void View::detach(const View* view) {
    std::erase_if(subviews_, [view](const ViewPtr& v) { return v.get() == view; });
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent) return;
    auto keep = std::static_pointer_cast<View>(shared_from_this());
    if (isFirstResponder() || (firstResponder() && firstResponder()->isDescendantOfView(this)))
        firstResponder()->resignFirstResponder();
    willMoveToSuperview(nullptr);
    parent->detach(this);
    superview_.reset();
    didMoveToSuperview();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewPtr& v) { return v.get() == view; });
    if (it != subviews_.end()) std::rotate(it, it + 1, subviews_.end());
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const ViewPtr& v) { return v.get() == view; });
    if (it != subviews_.end()) std::rotate(subviews_.begin(), it, it + 1);
}

void View::exchangeSubviewAtIndexWithSubviewAtIndex(std::size_t a, std::size_t b) {
    if (a < subviews_.size() && b < subviews_.size()) std::swap(subviews_[a], subviews_[b]);
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview().get())
        if (v == view) return true;
    return false;
}

ViewPtr View::viewWithTag(std::int64_t tag) {
    if (tag_ == tag) return std::static_pointer_cast<View>(shared_from_this());
    for (auto& v : subviews_)
        if (auto found = v->viewWithTag(tag)) return found;
    return nullptr;
}

// --- Layout and drawing

void View::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    for (auto& v : std::vector<ViewPtr>(subviews_)) v->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    Rect f = frame();
    setFrame({f.origin, s});
}

void View::drawRect(gfx::Context&, const Rect&) {}

void View::setGradientMask(std::optional<GradientMask> mask) {
    gradientMask_ = std::move(mask);
    setNeedsDisplay();
}

void View::renderInContext(gfx::Context& context) {
    layoutIfNeeded();
    context.saveState();
    context.translate(-bounds_.x(), -bounds_.y());
    renderSubtree(context, 1);
    context.restoreState();
}

void View::renderSubtree(gfx::Context& ctx, double inheritedAlpha) {
    double a = inheritedAlpha * alpha_;
    if (hidden_ || a <= 0) return;
    ctx.saveState();
    ctx.setAlpha(a);
    if (gradientMask_) ctx.beginMaskGroup();
    auto roundedPath = [&] {
        ctx.beginPath();
        ctx.addRoundedRect(bounds_, cornerRadius_);
    };
    if (backgroundPattern_) {
        ctx.saveState();
        if (cornerRadius_ > 0) {
            roundedPath();
            ctx.clip();
        }
        ctx.translate(bounds_.x(), bounds_.y());
        ctx.fillRectWithPattern(*backgroundPattern_, {0, 0, bounds_.width(), bounds_.height()});
        ctx.restoreState();
    } else if (backgroundColor_) {
        ctx.setFillColor(*backgroundColor_);
        if (cornerRadius_ > 0) {
            roundedPath();
            ctx.fillPath();
        } else {
            ctx.fillRect(bounds_);
        }
    }
    if (clipsToBounds_) {
        if (cornerRadius_ > 0) {
            roundedPath();
            ctx.clip();
        } else {
            ctx.clipToRect(bounds_);
        }
    }
    drawRect(ctx, bounds_);
    needsDisplay_ = false;
    // By index, each subview held while it draws, rather than through a copy of the list made
    // for every view of every frame: drawing should not change the tree, and if it does,
    // nothing dangles.
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        ViewPtr v = subviews_[i];
        ctx.saveState();
        ctx.concat(v->toSuperview());
        v->renderSubtree(ctx, a);
        ctx.restoreState();
    }
    if (gradientMask_) {
        auto at = [&](Point unit) {
            return Point{bounds_.x() + unit.x * bounds_.width(), bounds_.y() + unit.y * bounds_.height()};
        };
        ctx.endMaskGroupWithLinearGradient(at(gradientMask_->start), at(gradientMask_->end), gradientMask_->stops);
    }
    ctx.restoreState();
}

// --- Hit testing and touches

ViewPtr View::hitTest(Point p, const Event* event) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(p, event)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        ViewPtr v = *it;
        if (auto hit = v->hitTest(v->toSuperview().inverted().apply(p), event)) return hit;
    }
    return std::static_pointer_cast<View>(shared_from_this());
}

bool View::pointInside(Point p, const Event*) const { return bounds_.contains(p); }

void View::touchesBegan(const TouchSet& t, const Event& e) {
    if (auto s = superview()) s->touchesBegan(t, e);
}
void View::touchesMoved(const TouchSet& t, const Event& e) {
    if (auto s = superview()) s->touchesMoved(t, e);
}
void View::touchesEnded(const TouchSet& t, const Event& e) {
    if (auto s = superview()) s->touchesEnded(t, e);
}
void View::touchesCancelled(const TouchSet& t, const Event& e) {
    if (auto s = superview()) s->touchesCancelled(t, e);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
    recognizers_.push_back(recognizer);
    recognizer->view_ = std::static_pointer_cast<View>(shared_from_this());
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_.reset();
    recognizers_.erase(it);
}

// --- First responder

bool View::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    auto current = firstResponder();
    if (current.get() == this) return true;
    if (current && !current->resignFirstResponder()) return false;
    gFirstResponder = std::static_pointer_cast<View>(shared_from_this());
    return true;
}

bool View::resignFirstResponder() {
    if (isFirstResponder()) gFirstResponder.reset();
    return true;
}

bool View::isFirstResponder() const { return gFirstResponder.lock().get() == this; }

ViewPtr View::firstResponder() { return gFirstResponder.lock(); }

bool View::endEditing(bool force) {
    auto current = firstResponder();
    if (!current || !current->isDescendantOfView(this)) return true;
    bool resigned = current->resignFirstResponder();
    if (!resigned && force) {
        gFirstResponder.reset();
        return true;
    }
    return resigned;
}

}  // namespace ui
