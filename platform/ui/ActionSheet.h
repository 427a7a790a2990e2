#pragma once
// A list of choices that slides up from the bottom on the phone, or stands next to what it
// was shown from on the tablet. Built with the destructive button first, then the others, then
// the cancel button; the sheet remembers where it was shown from.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ButtonSheet.h"

namespace ui {

class ActionSheet;
class TabBar;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, int) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, int) {}
};

enum class ActionSheetStyle { Automatic, Default, BlackTranslucent, BlackOpaque };

class ActionSheet : public ButtonSheet {
public:
    enum class Anchor { None, View, Rect, BarButtonItem, TabBar };

    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate, const std::string& cancelButtonTitle,
                const std::string& destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles);

    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> d) { delegate_ = std::move(d); }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int i) { destructiveIndex_ = i; }
    int firstOtherButtonIndex() const { return firstOther_; }
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle s) { style_ = s; }

    void showInView(const std::shared_ptr<View>& view);
    // The rectangle is in the view's coordinates.
    void showFromRectInViewAnimated(const Rect& rect, const std::shared_ptr<View>& view, bool animated);
    void showFromBarButtonItemAnimated(const BarButtonItemPtr& item, bool animated);
    void showFromTabBar(const std::shared_ptr<TabBar>& tabBar);

    // Where it was shown from: the kind, the rectangle in window coordinates (for a view, a rect
    // or the tab bar; where it is now) and the bar item.
    Anchor anchor() const { return anchor_; }
    Rect anchorRect() const { return anchorRectNow(); }
    BarButtonItemPtr anchorItem() const { return anchorItem_.lock(); }

    static std::vector<std::shared_ptr<ActionSheet>> visibleActionSheets();

    void drawRect(gfx::Context& context, const Rect& rect) override;
    Rect buttonRectAtIndex(int index) const override;
    // A sheet beside its anchor on the tablet stands in a popover: a tap outside answers it
    // with the cancel index even when it has no cancel button (-1), as a popover goes away.
    bool isInPopover() const;
    bool cancel() override;

protected:
    Rect frameOnScreen() const override;
    void backdropTapped() override;
    void didClickButton(int index) override;
    void willDismiss(int index) override;
    void didDismiss(int index) override;

private:
    void showAnchored(Anchor anchor, std::shared_ptr<View> view, const Rect& rectInView);
    // Where the anchor is on screen now (it moves when the interface turns).
    Rect anchorRectNow() const;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    int destructiveIndex_ = -1;
    int firstOther_ = -1;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    Anchor anchor_ = Anchor::None;
    Rect anchorRect_;  // shown from a rect of no view
    std::weak_ptr<BarButtonItem> anchorItem_;
    std::weak_ptr<View> anchorView_;
    Rect anchorRectInView_;
};

using ActionSheetPtr = std::shared_ptr<ActionSheet>;

}  // namespace ui
