#pragma once
// The shared edit menu: custom items shown over a target rectangle; a tap on an item runs the
// item's action and then hides the menu. Showing and hiding are announced on the default
// notification centre.
//
// While visible the menu draws as a dark strip of its items' titles with an arrow at the
// target, above it (below when there is no room), in a window of its own over the screens and
// the keyboard. That window takes touches on the strip only; a finger going down anywhere
// else hides the menu (animated) and reaches what is under it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

inline constexpr const char* kMenuControllerWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
inline constexpr const char* kMenuControllerDidShowMenuNotification = "UIMenuControllerDidShowMenuNotification";
inline constexpr const char* kMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";
inline constexpr const char* kMenuControllerDidHideMenuNotification = "UIMenuControllerDidHideMenuNotification";

struct MenuItem {
    std::string title;
    std::function<void()> action;
};

class MenuController {
public:
    static MenuController& sharedMenuController();

    const std::vector<MenuItem>& menuItems() const { return items_; }
    void setMenuItems(std::vector<MenuItem> items) { items_ = std::move(items); }
    // The rectangle, in the view's coordinates, that the menu points at.
    void setTargetRectInView(const Rect& rect, const std::shared_ptr<View>& view);
    // In window coordinates.
    const Rect& menuFrameTarget() const { return target_; }
    std::shared_ptr<View> targetView() const { return targetView_.lock(); }

    bool isMenuVisible() const { return visible_; }
    void setMenuVisibleAnimated(bool visible, bool animated);
    void setMenuVisible(bool visible) { setMenuVisibleAnimated(visible, false); }
    void update() {}
    // What a tap on the item does. False when the menu is hidden or has no such item.
    bool performItemAtIndex(int index);

    // The window the visible menu draws in; empty until the menu first shows.
    std::shared_ptr<View> window() const;
    // Windows call this when a finger goes down in them: outside the menu it hides.
    void fingerDownInWindow(const View& window);

    void resetForTesting();

private:
    MenuController() = default;
    void showWindow();
    void hideWindow();
    std::vector<MenuItem> items_;
    Rect target_;
    std::weak_ptr<View> targetView_;
    bool visible_ = false;
    long shows_ = 0;
    std::shared_ptr<View> window_;
};

}  // namespace ui
