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

void ActionSheet::showAnchored(Anchor anchor, std::shared_ptr<View> view, const Rect& rectInView) {
    if (isVisible()) return;
    anchor_ = anchor;
    anchorView_ = view;
    anchorRectInView_ = rectInView;
    present();
}

Rect ActionSheet::anchorRectNow() const {
    auto view = anchorView_.lock();
    if (!view) return anchorRect_;
    return view->convertRectToView(anchorRectInView_, nullptr);
}

bool ActionSheet::isInPopover() const {
    return core::Device::isTablet() && anchor_ != Anchor::View && anchor_ != Anchor::None;
}

Rect ActionSheet::frameOnScreen() const {
    const Rect windowRect = anchorRectNow();
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation();
    double h = (title().empty() ? 0 : kTitleHeight) + numberOfButtons() * (kButtonHeight + kGap) + kGap;
    if (isInPopover()) {
        // Beside the anchor, below it when there is room, else above.
        double x = std::clamp(windowRect.midX() - kTabletWidth / 2, 0.0, std::max(0.0, screen.width() - kTabletWidth));
        double y = windowRect.maxY() + h <= screen.height() ? windowRect.maxY() : std::max(0.0, windowRect.minY() - h);
        return {x, y, kTabletWidth, h};
    }
    return {0, screen.height() - h, screen.width(), h};
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    showAnchored(Anchor::View, view, view ? view->bounds() : Rect{});
}

void ActionSheet::showFromRectInViewAnimated(const Rect& rect, const std::shared_ptr<View>& view, bool) {
    if (!view) anchorRect_ = rect;
    showAnchored(Anchor::Rect, view, rect);
}

void ActionSheet::showFromBarButtonItemAnimated(const BarButtonItemPtr& item, bool) {
    anchorItem_ = item;
    auto view = item ? item->customView() : nullptr;
    showAnchored(Anchor::BarButtonItem, view, view ? view->bounds() : Rect{});
}

void ActionSheet::showFromTabBar(const std::shared_ptr<TabBar>& tabBar) {
    showAnchored(Anchor::TabBar, tabBar, tabBar ? tabBar->bounds() : Rect{});
}

Rect ActionSheet::buttonRectAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    double y = kGap + (title().empty() ? 0 : kTitleHeight) + index * (kButtonHeight + kGap);
    return {20, y, bounds().width() - 40, kButtonHeight};
}

bool ActionSheet::cancel() {
    if (cancelButtonIndex() >= 0) return clickButtonAtIndex(cancelButtonIndex());
    if (!isVisible() || !isInPopover()) return false;
    auto keep = shared_from_this();
    didClickButton(-1);
    dismissWithClickedButtonIndexAnimated(-1, true);
    return true;
}

void ActionSheet::backdropTapped() { cancel(); }

void ActionSheet::drawRect(gfx::Context& ctx, const Rect&) {
    const Rect rect = bounds();
    ctx.setFillColor(gfx::Color::rgb255(40, 44, 52, 0.92));
    ctx.fillRect(rect);
    if (!title().empty())
        text::drawLines(ctx, {title()}, gfx::Font::systemFont(14), gfx::Color::white(0.8), TextAlignment::Center,
                        {rect.x(), kGap, rect.width(), kTitleHeight - kGap});
    for (int i = 0; i < numberOfButtons(); ++i) {
        Rect r = buttonRectAtIndex(i);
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
