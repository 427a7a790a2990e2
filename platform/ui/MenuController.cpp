#include "platform/ui/MenuController.h"

#include "platform/core/NotificationCenter.h"

namespace ui {

MenuController& MenuController::sharedMenuController() {
    static MenuController shared;
    return shared;
}

void MenuController::setTargetRectInView(const Rect& rect, const std::shared_ptr<View>& view) {
    targetView_ = view;
    target_ = view ? view->convertRectToView(rect, nullptr) : rect;
}

void MenuController::setMenuVisibleAnimated(bool visible, bool) {
    if (visible == visible_) return;
    // A menu with nothing in it, or pointing nowhere, does not show.
    if (visible && items_.empty()) return;
    auto& center = core::NotificationCenter::defaultCenter();
    center.post(visible ? kMenuControllerWillShowMenuNotification : kMenuControllerWillHideMenuNotification);
    visible_ = visible;
    center.post(visible ? kMenuControllerDidShowMenuNotification : kMenuControllerDidHideMenuNotification);
}

bool MenuController::performItemAtIndex(int index) {
    if (!visible_ || index < 0 || index >= static_cast<int>(items_.size())) return false;
    auto action = items_[static_cast<std::size_t>(index)].action;
    setMenuVisibleAnimated(false, true);
    if (action) action();
    return true;
}

void MenuController::resetForTesting() {
    items_.clear();
    target_ = {};
    targetView_.reset();
    visible_ = false;
}

}  // namespace ui
