#include "platform/ui/PopoverController.h"

#include <algorithm>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kPopoverArrow = 13;
}  // namespace

PopoverController::PopoverController(ViewControllerPtr content) : content_(std::move(content)) {}

PopoverController::~PopoverController() {
    if (backdrop_) backdrop_->setHidden(true);
    if (window_) window_->setHidden(true);
}

Size PopoverController::popoverContentSize() const {
    if (size_) return *size_;
    return content_ ? content_->contentSizeForViewInPopover() : Size{320, 480};
}

void PopoverController::setPopoverContentSizeAnimated(Size size, bool) {
    size_ = size;
    if (window_) {
        Rect f = window_->frame();
        window_->setFrame({f.origin, size});
    }
}

Rect PopoverController::popoverFrame() const { return window_ ? window_->frame() : Rect{}; }

void PopoverController::presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const Rect& rect,
                                                                                     const std::shared_ptr<View>& view,
                                                                                     unsigned directions, bool) {
    present(view ? view->convertRectToView(rect, nullptr) : rect, directions);
}

void PopoverController::presentPopoverFromBarButtonItemPermittedArrowDirectionsAnimated(const BarButtonItemPtr& item,
                                                                                       unsigned directions, bool) {
    Rect anchor;
    if (item && item->customView()) anchor = item->customView()->convertRectToView(item->customView()->bounds(), nullptr);
    present(anchor, directions);
}

void PopoverController::present(const Rect& anchor, unsigned directions) {
    if (!content_) return;
    bool reshow = window_ != nullptr;
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation();
    Size s = popoverContentSize();
    s = {std::min(s.width, screen.width()), std::min(s.height, screen.height())};
    // Below the anchor when allowed and there is room, else above, else beside it.
    double below = screen.height() - anchor.maxY() - kPopoverArrow, above = anchor.minY() - kPopoverArrow;
    Point origin;
    if ((directions & PopoverArrowDirectionUp) && (below >= s.height || !(directions & PopoverArrowDirectionDown))) {
        arrow_ = PopoverArrowDirectionUp;
        origin = {anchor.midX() - s.width / 2, anchor.maxY() + kPopoverArrow};
    } else if ((directions & PopoverArrowDirectionDown) && above >= 0) {
        arrow_ = PopoverArrowDirectionDown;
        origin = {anchor.midX() - s.width / 2, anchor.minY() - kPopoverArrow - s.height};
    } else if (directions & PopoverArrowDirectionLeft) {
        arrow_ = PopoverArrowDirectionLeft;
        origin = {anchor.maxX() + kPopoverArrow, anchor.midY() - s.height / 2};
    } else {
        arrow_ = PopoverArrowDirectionRight;
        origin = {anchor.minX() - kPopoverArrow - s.width, anchor.midY() - s.height / 2};
    }
    origin.x = std::clamp(origin.x, 0.0, std::max(0.0, screen.width() - s.width));
    origin.y = std::clamp(origin.y, 0.0, std::max(0.0, screen.height() - s.height));
    Rect frame{origin, s};
    if (reshow) {
        window_->setFrame(frame);
        return;
    }

    backdrop_ = std::make_shared<Window>();
    backdrop_->setWindowLevel(kWindowLevelPopover);
    std::weak_ptr<PopoverController> weak = std::static_pointer_cast<PopoverController>(shared_from_this());
    backdrop_->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer& g) {
        if (g.state() != GestureRecognizer::State::Ended) return;
        if (auto p = weak.lock()) p->touchOutside();
    }));
    backdrop_->setHidden(false);

    window_ = std::make_shared<Window>(frame);
    window_->setWindowLevel(kWindowLevelPopover);
    window_->setCornerRadius(8);
    window_->setClipsToBounds(true);
    window_->setRootViewController(content_);  // the content appears as the window shows
    window_->setHidden(false);
}

void PopoverController::dismissPopoverAnimated(bool) {
    if (!window_) return;
    auto window = std::move(window_);
    window->setHidden(true);  // the content disappears
    window->setRootViewController(nullptr);
    if (backdrop_) backdrop_->setHidden(true);
    backdrop_.reset();
}

bool PopoverController::touchOutside() {
    if (!window_) return false;
    auto d = delegate();
    if (d && !d->popoverControllerShouldDismissPopover(*this)) return false;
    auto keep = shared_from_this();
    dismissPopoverAnimated(true);
    if (d) d->popoverControllerDidDismissPopover(*this);
    return true;
}

}  // namespace ui
