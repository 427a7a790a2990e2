#include "platform/ui/Toolbar.h"

#include <algorithm>

#include "platform/gfx/Context.h"

namespace ui {
namespace {

const char* glyphFor(BarButtonSystemItem kind) {
    switch (kind) {
        // Glyphs the bundled fonts have.
        case BarButtonSystemItem::Refresh: return "Reload";
        case BarButtonSystemItem::Stop: return "\u00d7";
        case BarButtonSystemItem::Rewind: return "\u25c4";
        case BarButtonSystemItem::FastForward: return "\u25ba";
        case BarButtonSystemItem::Action: return "\u2026";
        default: return "";
    }
}

// A glyph gets a square button; a word as much as it needs.
double widthOf(const BarButtonItem& item) {
    return item.title().size() > 3 ? 16.0 + 9.0 * static_cast<double>(item.title().size()) : 44.0;
}

bool isSpace(const BarButtonItemPtr& item) {
    auto system = std::dynamic_pointer_cast<SystemBarButtonItem>(item);
    return system && (system->systemItem() == BarButtonSystemItem::FlexibleSpace ||
                      system->systemItem() == BarButtonSystemItem::FixedSpace);
}

}  // namespace

SystemBarButtonItem::SystemBarButtonItem(BarButtonSystemItem kind, Action action)
    : BarButtonItem(glyphFor(kind), BarButtonItemStyle::Plain, std::move(action)), kind_(kind) {}

Toolbar::Toolbar(const Rect& frame) : View(frame) { setBackgroundColor(gfx::Color::rgb255(38, 44, 58)); }

void Toolbar::setItemsAnimated(std::vector<BarButtonItemPtr> items, bool) {
    for (const auto& item : items_)
        if (item) item->setChangeHandler(nullptr);
    items_ = std::move(items);
    rebuild();
}

void Toolbar::rebuild() {
    for (const auto& v : views_)
        if (v) v->removeFromSuperview();
    views_.clear();
    for (const auto& item : items_) {
        if (!item || isSpace(item)) {
            views_.push_back(nullptr);
            continue;
        }
        if (item->customView()) {
            views_.push_back(item->customView());
            addSubview(item->customView());
            continue;
        }
        auto button = std::make_shared<Button>();
        button->setTitleForState(item->title(), ControlStateNormal);
        button->setTitleColorForState(gfx::Color::white(), ControlStateNormal);
        button->setTitleColorForState(gfx::Color::white().withAlpha(0.35), ControlStateDisabled);
        button->titleLabel().setFont(gfx::Font("Helvetica-Bold", 20));
        button->setEnabled(item->isEnabled());
        std::weak_ptr<BarButtonItem> weak = item;
        button->addTargetActionForControlEvents(
            [weak](Control&, ControlEvents) {
                if (auto i = weak.lock()) i->perform();
            },
            ControlEventTouchUpInside);
        std::weak_ptr<Button> weakButton = button;
        item->setChangeHandler([weak, weakButton] {
            auto i = weak.lock();
            auto b = weakButton.lock();
            if (!i || !b) return;
            b->setEnabled(i->isEnabled());
            b->setTitleForState(i->title(), ControlStateNormal);
        });
        views_.push_back(button);
        addSubview(button);
    }
    setNeedsLayout();
}

std::shared_ptr<View> Toolbar::viewForItemAtIndex(std::size_t index) const {
    return index < views_.size() ? views_[index] : nullptr;
}

void Toolbar::layoutSubviews() {
    constexpr double kGap = 6;
    double fixed = kGap;
    int flexible = 0;
    for (const auto& item : items_) {
        auto system = std::dynamic_pointer_cast<SystemBarButtonItem>(item);
        if (system && system->systemItem() == BarButtonSystemItem::FlexibleSpace) ++flexible;
        else if (system && system->systemItem() == BarButtonSystemItem::FixedSpace) fixed += system->width;
        else if (item && item->customView()) fixed += item->customView()->frame().width() + kGap;
        else fixed += widthOf(*item) + kGap;
    }
    const double share = flexible ? std::max(0.0, bounds().width() - fixed) / flexible : 0;
    double x = kGap;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto system = std::dynamic_pointer_cast<SystemBarButtonItem>(items_[i]);
        if (system && system->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            x += share;
            continue;
        }
        if (system && system->systemItem() == BarButtonSystemItem::FixedSpace) {
            x += system->width;
            continue;
        }
        if (!views_[i]) continue;
        const double w = items_[i]->customView() ? views_[i]->frame().width() : widthOf(*items_[i]);
        const double h = items_[i]->customView() ? views_[i]->frame().height() : kHeight - 8;
        views_[i]->setFrame(Rect{x, (bounds().height() - h) / 2, w, h});
        x += w + kGap;
    }
}

void Toolbar::drawRect(gfx::Context& context, const Rect& rect) {
    View::drawRect(context, rect);
    context.setFillColor(gfx::Color::black().withAlpha(0.6));
    context.fillRect(Rect{0, 0, bounds().width(), 1});
}

}  // namespace ui
