#include "platform/ui/MenuController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Above the screens and the keyboard, below alerts.
constexpr double kWindowLevelMenu = 1800;
constexpr double kItemHeight = 36;
constexpr double kItemPadding = 12;
constexpr double kArrow = 8;
constexpr double kMargin = 4;
// The status bar: a menu does not point at the target from under it.
constexpr double kTopLimit = 20;

const gfx::Font& itemFont() {
    static const gfx::Font font = gfx::Font::boldSystemFont(14);
    return font;
}

// The strip of items with its arrow; the items are buttons, so a tap on one reaches the
// controller through the same path as any button.
class MenuStrip : public View {
public:
    using View::View;
    bool arrowDown = true;
    double arrowX = 0;  // in the strip's coordinates

    void drawRect(gfx::Context& context, const Rect&) override {
        const Rect all = bounds();
        const Rect body{0, arrowDown ? 0 : kArrow, all.width(), kItemHeight};
        context.setFillColor(gfx::Color::rgb255(30, 30, 32).withAlpha(0.92));
        context.beginPath();
        context.addRoundedRect(body, 7);
        context.fillPath();
        context.beginPath();
        if (arrowDown) {
            context.moveTo({arrowX - kArrow, body.maxY()});
            context.lineTo({arrowX, body.maxY() + kArrow});
            context.lineTo({arrowX + kArrow, body.maxY()});
        } else {
            context.moveTo({arrowX - kArrow, body.y()});
            context.lineTo({arrowX, 0});
            context.lineTo({arrowX + kArrow, body.y()});
        }
        context.closePath();
        context.fillPath();
        context.setStrokeColor(gfx::Color::white(0.35));
        context.setLineWidth(1);
        const auto items = subviews();
        for (std::size_t i = 1; i < items.size(); ++i) {
            const double x = items[i]->frame().x() + 0.5;
            context.beginPath();
            context.moveTo({x, body.y() + 6});
            context.lineTo({x, body.maxY() - 6});
            context.strokePath();
        }
    }
};

// As large as the screen, but only the strip takes touches: the rest passes to the windows
// below.
class MenuWindow : public Window {
public:
    using Window::Window;
    std::shared_ptr<MenuStrip> strip;

    std::shared_ptr<View> hitTest(Point p, const Event* event) override {
        if (!strip || strip->isHidden() || !strip->frame().contains(p)) return nullptr;
        return Window::hitTest(p, event);
    }
};

}  // namespace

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
    if (visible) {
        ++shows_;
        showWindow();
    } else
        hideWindow();
    center.post(visible ? kMenuControllerDidShowMenuNotification : kMenuControllerDidHideMenuNotification);
}

bool MenuController::performItemAtIndex(int index) {
    if (!visible_ || index < 0 || index >= static_cast<int>(items_.size())) return false;
    // The action runs while the menu still stands, so it can read what the menu was opened
    // on; the menu hides after it, unless the action put up a menu of its own.
    auto action = items_[static_cast<std::size_t>(index)].action;
    const long shown = shows_;
    if (action) action();
    if (shows_ == shown) setMenuVisibleAnimated(false, true);
    return true;
}

std::shared_ptr<View> MenuController::window() const { return window_; }

void MenuController::fingerDownInWindow(const View& window) {
    if (visible_ && &window != window_.get()) setMenuVisibleAnimated(false, true);
}

void MenuController::showWindow() {
    const Rect screen = Screen::mainScreen().boundsForInterfaceOrientation();
    auto window = std::dynamic_pointer_cast<MenuWindow>(window_);
    if (!window) {
        window = std::make_shared<MenuWindow>(screen);
        window->setWindowLevel(kWindowLevelMenu);
        window->setBackgroundColor(gfx::Color::clear());
        window_ = window;
    }
    window->setFrame(screen);
    if (window->strip) window->strip->removeFromSuperview();
    auto strip = std::make_shared<MenuStrip>();
    strip->setBackgroundColor(gfx::Color::clear());
    double x = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Label measure;
        measure.setFont(itemFont());
        measure.setText(items_[i].title);
        const double width = std::ceil(measure.sizeThatFits({1000, kItemHeight}).width) + 2 * kItemPadding;
        auto button = std::make_shared<Button>();
        button->setTitleForState(items_[i].title, ControlStateNormal);
        button->setTitleColorForState(gfx::Color::white(), ControlStateNormal);
        button->setTitleColorForState(gfx::Color::white(0.6), ControlStateHighlighted);
        button->titleLabel().setFont(itemFont());
        button->setFrame({x, 0, width, kItemHeight});
        const int index = static_cast<int>(i);
        button->addTargetActionForControlEvents(
            [index](Control&, ControlEvents) { MenuController::sharedMenuController().performItemAtIndex(index); },
            ControlEventTouchUpInside);
        strip->addSubview(button);
        x += width;
    }
    const double width = x;
    // Over the target when there is room, else under it.
    const bool above = target_.y() - kArrow - kItemHeight >= kTopLimit;
    const double left = std::clamp(target_.midX() - width / 2, kMargin, std::max(kMargin, screen.width() - width - kMargin));
    const double top = above ? target_.y() - kArrow - kItemHeight
                             : std::min(target_.maxY(), screen.height() - kArrow - kItemHeight);
    strip->setFrame({left, top, width, kItemHeight + kArrow});
    strip->arrowDown = above;
    strip->arrowX = std::clamp(target_.midX() - left, 2 * kArrow, std::max(2 * kArrow, width - 2 * kArrow));
    for (const auto& item : strip->subviews()) {
        Rect f = item->frame();
        item->setFrame({f.x(), above ? 0 : kArrow, f.width(), f.height()});
    }
    window->addSubview(strip);
    window->strip = strip;
    window->setHidden(false);
}

void MenuController::hideWindow() {
    if (window_) window_->setHidden(true);
}

void MenuController::resetForTesting() {
    items_.clear();
    target_ = {};
    targetView_.reset();
    visible_ = false;
    hideWindow();
}

}  // namespace ui
