#include "platform/ui/TabBar.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/ui/TextRendering.h"

namespace ui {

TabBar::TabBar() : View(Rect{0, 0, 320, kHeight}) {
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
}

void TabBar::setItems(std::vector<TabBarItemPtr> items) {
    items_ = std::move(items);
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
    for (auto& i : items_)
        if (i)
            i->setChangeHandler([weak] {
                if (auto v = weak.lock()) v->setNeedsDisplay();
            });
    if (selected_ >= static_cast<int>(items_.size())) selected_ = items_.empty() ? -1 : 0;
    setNeedsDisplay();
}

void TabBar::setSelectedIndex(int index) {
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    setNeedsDisplay();
}

Rect TabBar::rectForItemAtIndex(int index) const {
    if (items_.empty()) return {};
    double w = bounds().width() / static_cast<double>(items_.size());
    return {bounds().x() + w * index, bounds().y(), w, bounds().height()};
}

int TabBar::indexOfItemAtPoint(Point p) const {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        if (rectForItemAtIndex(i).contains(p)) return i;
    return -1;
}

void TabBar::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    int i = indexOfItemAtPoint(touches.front()->locationInView(this));
    if (i >= 0 && items_[static_cast<std::size_t>(i)]->isEnabled() && onTap_) onTap_(i);
}

void TabBar::drawRect(gfx::Context& ctx, const Rect& rect) {
    ctx.setFillColor(gfx::Color::gray(0.1));
    ctx.fillRect(rect);
    gfx::Font titleFont = gfx::Font::boldSystemFont(10);
    gfx::Font badgeFont = gfx::Font::boldSystemFont(13);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        auto& item = *items_[static_cast<std::size_t>(i)];
        Rect slot = rectForItemAtIndex(i);
        bool on = i == selected_;
        if (on) {
            ctx.setFillColor(gfx::Color::white(0.15));
            ctx.beginPath();
            ctx.addRoundedRect(slot.inset(2, 2), 3);
            ctx.fillPath();
        }
        gfx::Color color = on ? gfx::Color::white() : gfx::Color::gray(0.6);
        if (item.image()) {
            Size s = item.image().size();
            ctx.drawImage(item.image(), Rect{slot.midX() - s.width / 2, slot.y() + 4, s.width, s.height});
        }
        text::drawLines(ctx, {item.title()}, titleFont, color, TextAlignment::Center,
                        {slot.x(), slot.maxY() - 15, slot.width(), 13});
        if (!item.badgeValue().empty()) {
            double bw = std::max(20.0, text::lineWidth(item.badgeValue(), badgeFont) + 12);
            Rect badge{slot.midX() + 6, slot.y() + 1, bw, 20};
            ctx.setFillColor(gfx::Color::rgb255(220, 30, 30));
            ctx.beginPath();
            ctx.addRoundedRect(badge, 10);
            ctx.fillPath();
            text::drawLines(ctx, {item.badgeValue()}, badgeFont, gfx::Color::white(), TextAlignment::Center, badge);
        }
    }
}

}  // namespace ui
