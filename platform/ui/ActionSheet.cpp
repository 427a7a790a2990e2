#include "platform/ui/ActionSheet.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextRendering.h"

namespace ui {

namespace {
constexpr double kButtonHeight = 44;
constexpr double kGap = 8;
constexpr double kTitleHeight = 30;
constexpr double kTabletWidth = 272;
gfx::Font buttonFont() { return gfx::Font::boldSystemFont(19); }
}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         const std::string& cancelButtonTitle, const std::string& destructiveButtonTitle,
                         const std::vector<std::string>& otherButtonTitles)
    : delegate_(std::move(delegate)) {
    setTitle(std::move(title));
    if (!destructiveButtonTitle.empty()) destructiveIndex_ = addButtonWithTitle(destructiveButtonTitle);
    for (auto& t : otherButtonTitles) {
        int i = addButtonWithTitle(t);
        if (firstOther_ < 0) firstOther_ = i;
    }
    if (!cancelButtonTitle.empty()) setCancelButtonIndex(addButtonWithTitle(cancelButtonTitle));
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleActionSheets() {
    std::vector<std::shared_ptr<ActionSheet>> out;
    for (auto& s : visibleSheets())
        if (auto a = std::dynamic_pointer_cast<ActionSheet>(s)) out.push_back(a);
    return out;
}

void ActionSheet::showAnchored(Anchor anchor, const Rect& windowRect) {
    anchor_ = anchor;
    anchorRect_ = windowRect;
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation();
    double h = (title().empty() ? 0 : kTitleHeight) + numberOfButtons() * (kButtonHeight + kGap) + kGap;
    bool popover = core::Device::isTablet() && anchor != Anchor::View && anchor != Anchor::None;
    if (popover) {
        // Beside the anchor, below it when there is room, else above.
        double x = std::clamp(windowRect.midX() - kTabletWidth / 2, 0.0, std::max(0.0, screen.width() - kTabletWidth));
        double y = windowRect.maxY() + h <= screen.height() ? windowRect.maxY() : std::max(0.0, windowRect.minY() - h);
        present({x, y, kTabletWidth, h});
    } else {
        present({0, screen.height() - h, screen.width(), h});
    }
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    showAnchored(Anchor::View, view ? view->convertRectToView(view->bounds(), nullptr) : Rect{});
}

void ActionSheet::showFromRectInViewAnimated(const Rect& rect, const std::shared_ptr<View>& view, bool) {
    showAnchored(Anchor::Rect, view ? view->convertRectToView(rect, nullptr) : rect);
}

void ActionSheet::showFromBarButtonItemAnimated(const BarButtonItemPtr& item, bool) {
    anchorItem_ = item;
    Rect r;
    if (item && item->customView()) r = item->customView()->convertRectToView(item->customView()->bounds(), nullptr);
    showAnchored(Anchor::BarButtonItem, r);
}

void ActionSheet::showFromTabBar(const std::shared_ptr<TabBar>& tabBar) {
    showAnchored(Anchor::TabBar, tabBar ? tabBar->convertRectToView(tabBar->bounds(), nullptr) : Rect{});
}

void ActionSheet::drawRect(gfx::Context& ctx, const Rect& rect) {
    ctx.setFillColor(gfx::Color::rgb255(40, 44, 52, 0.92));
    ctx.fillRect(rect);
    double y = kGap;
    if (!title().empty()) {
        text::drawLines(ctx, {title()}, gfx::Font::systemFont(14), gfx::Color::white(0.8), TextAlignment::Center,
                        {rect.x(), y, rect.width(), kTitleHeight - kGap});
        y += kTitleHeight;
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        Rect r{rect.x() + 20, y, rect.width() - 40, kButtonHeight};
        gfx::Color fill = i == destructiveButtonIndex() ? gfx::Color::rgb255(200, 30, 30)
                          : i == cancelButtonIndex()    ? gfx::Color::gray(0.25)
                                                        : gfx::Color::gray(0.9);
        ctx.setFillColor(fill);
        ctx.beginPath();
        ctx.addRoundedRect(r, 8);
        ctx.fillPath();
        bool dark = i != destructiveButtonIndex() && i != cancelButtonIndex();
        text::drawLines(ctx, {buttonTitleAtIndex(i)}, buttonFont(), dark ? gfx::Color::black() : gfx::Color::white(),
                        TextAlignment::Center, r);
        y += kButtonHeight + kGap;
    }
}

void ActionSheet::didClickButton(int index) {
    if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::willDismiss(int index) {
    if (auto d = delegate()) d->actionSheetWillDismissWithButtonIndex(*this, index);
}

void ActionSheet::didDismiss(int index) {
    if (auto d = delegate()) d->actionSheetDidDismissWithButtonIndex(*this, index);
}

}  // namespace ui
