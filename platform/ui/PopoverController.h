#pragma once
// A controller's view shown in a floating panel next to a rectangle or a bar item (the tablet's
// way). A tap outside asks the delegate whether to go and tells it afterwards; dismissing from
// code tells it nothing. The owner keeps the popover controller alive while it is shown.
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"

namespace ui {

class PopoverController;
class Window;

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(PopoverController&) { return true; }
    virtual void popoverControllerDidDismissPopover(PopoverController&) {}
};

enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUp = 1,
    PopoverArrowDirectionDown = 2,
    PopoverArrowDirectionLeft = 4,
    PopoverArrowDirectionRight = 8,
    PopoverArrowDirectionAny = 15,
};

inline constexpr double kWindowLevelPopover = 500;

class PopoverController : public core::Object {
public:
    explicit PopoverController(ViewControllerPtr content);
    ~PopoverController() override;

    const ViewControllerPtr& contentViewController() const { return content_; }
    void setContentViewController(ViewControllerPtr content) { content_ = std::move(content); }
    // The content controller's size for popovers until set.
    Size popoverContentSize() const;
    void setPopoverContentSizeAnimated(Size size, bool animated);
    std::shared_ptr<PopoverControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PopoverControllerDelegate> d) { delegate_ = std::move(d); }

    // The rectangle is in the view's coordinates.
    void presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const Rect& rect, const std::shared_ptr<View>& view,
                                                                      unsigned directions, bool animated);
    void presentPopoverFromBarButtonItemPermittedArrowDirectionsAnimated(const BarButtonItemPtr& item,
                                                                        unsigned directions, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return window_ != nullptr; }
    // Where the panel is, in screen coordinates, and the arrow it points with.
    Rect popoverFrame() const;
    PopoverArrowDirection arrowDirection() const { return arrow_; }

    // What a tap outside the panel does. Answers whether the popover went.
    bool touchOutside();

private:
    void present(const Rect& anchor, unsigned directions);
    ViewControllerPtr content_;
    std::optional<Size> size_;
    std::weak_ptr<PopoverControllerDelegate> delegate_;
    std::shared_ptr<Window> backdrop_;
    std::shared_ptr<Window> window_;
    PopoverArrowDirection arrow_ = PopoverArrowDirectionUp;
};

using PopoverControllerPtr = std::shared_ptr<PopoverController>;

}  // namespace ui
