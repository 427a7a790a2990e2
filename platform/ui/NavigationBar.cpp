#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/gfx/Context.h"
#include "platform/ui/TextRendering.h"

namespace ui {

namespace {
constexpr double kMargin = 5;
constexpr double kBarButtonHeight = 30;
const gfx::Color kDefaultTint = gfx::Color::rgb255(84, 116, 160);
}  // namespace

NavigationBar::NavigationBar() : NavigationBar(Rect{0, 0, 320, kHeight}) {}

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleBottomMargin);
}

void NavigationBar::watch(const NavigationItemPtr& item) {
    std::weak_ptr<View> weak = std::static_pointer_cast<View>(shared_from_this());
    auto relayout = [weak] {
        if (auto v = weak.lock()) v->setNeedsLayout();
    };
    item->setChangeHandler(relayout);
    for (auto& b : {item->leftBarButtonItem(), item->rightBarButtonItem(), item->backBarButtonItem()})
        if (b) b->setChangeHandler(relayout);
}

void NavigationBar::setItemsAnimated(std::vector<NavigationItemPtr> items, bool) {
    items_ = std::move(items);
    for (auto& i : items_) watch(i);
    setNeedsLayout();
}

void NavigationBar::pushNavigationItemAnimated(NavigationItemPtr item, bool) {
    if (!item) return;
    watch(item);
    items_.push_back(std::move(item));
    setNeedsLayout();
}

NavigationItemPtr NavigationBar::popNavigationItemAnimated(bool) {
    if (items_.empty()) return nullptr;
    auto top = items_.back();
    items_.pop_back();
    setNeedsLayout();
    return top;
}

void NavigationBar::setBackgroundImageForBarMetrics(const gfx::Image& image, BarMetrics metrics) {
    if (image)
        backgrounds_[metrics] = image;
    else
        backgrounds_.erase(metrics);
    setNeedsDisplay();
}

gfx::Image NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const {
    auto it = backgrounds_.find(metrics);
    return it == backgrounds_.end() ? gfx::Image{} : it->second;
}

std::string NavigationBar::backButtonTitle() const {
    auto top = topItem();
    auto back = backItem();
    if (!top || !back || top->hidesBackButton() || top->leftBarButtonItem()) return {};
    if (auto b = back->backBarButtonItem()) return b->title();
    return back->title().empty() ? "Back" : back->title();
}

std::shared_ptr<Button> NavigationBar::makeButton(const std::string& title, bool back) {
    auto b = std::make_shared<Button>();
    b->setTitleForState(title, ControlStateNormal);
    b->setTitleColorForState(gfx::Color::white(), ControlStateNormal);
    b->titleLabel().setFont(gfx::Font::boldSystemFont(12));
    b->setBackgroundColor(gfx::Color::black(0.25));
    b->setCornerRadius(5);
    double w = std::clamp(text::lineWidth(title, b->titleLabel().font()) + (back ? 22 : 18), 44.0, 120.0);
    b->setFrame({0, 0, w, kBarButtonHeight});
    return b;
}

std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItemPtr& item) {
    if (!item) return nullptr;
    if (item->customView()) return item->customView();
    auto b = makeButton(item->title(), false);
    b->setEnabled(item->isEnabled());
    if (item->style() == BarButtonItemStyle::Done) b->setBackgroundColor(gfx::Color::rgb255(40, 90, 200));
    std::weak_ptr<BarButtonItem> weak = item;
    b->addTargetActionForControlEvents(
        [weak](Control&, ControlEvents) {
            if (auto i = weak.lock()) i->perform();
        },
        ControlEventTouchUpInside);
    return b;
}

void NavigationBar::layoutSubviews() {
    for (auto& v : {left_, right_, title_})
        if (v && v->superview().get() == this) v->removeFromSuperview();
    left_ = right_ = title_ = nullptr;
    auto top = topItem();
    if (!top) return;
    double w = bounds().width(), h = bounds().height();

    if (top->leftBarButtonItem()) {
        left_ = viewForItem(top->leftBarButtonItem());
    } else if (std::string back = backButtonTitle(); !back.empty()) {
        auto b = makeButton(back, true);
        std::weak_ptr<NavigationBar> weak = std::static_pointer_cast<NavigationBar>(shared_from_this());
        b->addTargetActionForControlEvents(
            [weak](Control&, ControlEvents) {
                if (auto bar = weak.lock(); bar && bar->onBack_) bar->onBack_();
            },
            ControlEventTouchUpInside);
        left_ = b;
    }
    right_ = viewForItem(top->rightBarButtonItem());
    double leftEdge = kMargin, rightEdge = w - kMargin;
    if (left_) {
        Rect f = left_->frame();
        left_->setFrame({kMargin, (h - f.height()) / 2, f.width(), f.height()});
        addSubview(left_);
        leftEdge = kMargin + f.width() + kMargin;
    }
    if (right_) {
        Rect f = right_->frame();
        right_->setFrame({w - kMargin - f.width(), (h - f.height()) / 2, f.width(), f.height()});
        addSubview(right_);
        rightEdge = w - kMargin - f.width() - kMargin;
    }
    if (top->titleView()) {
        title_ = top->titleView();
        Rect f = title_->frame();
        double tw = std::min(f.width(), std::max(0.0, rightEdge - leftEdge));
        double x = std::clamp((w - tw) / 2, leftEdge, std::max(leftEdge, rightEdge - tw));
        title_->setFrame({x, (h - f.height()) / 2, tw, f.height()});
    } else {
        auto label = std::make_shared<Label>();
        label->setText(top->title());
        label->setFont(gfx::Font::boldSystemFont(20));
        label->setTextColor(gfx::Color::white());
        label->setShadowColor(gfx::Color::black(0.5));
        label->setTextAlignment(TextAlignment::Center);
        // Centred on the bar while the items leave room, else in the room between them.
        double room = std::max(0.0, rightEdge - leftEdge);
        double tw = std::min(room, text::lineWidth(top->title(), label->font()) + 2);
        double x = std::clamp((w - tw) / 2, leftEdge, std::max(leftEdge, rightEdge - tw));
        label->setFrame({x, 0, tw, h});
        title_ = label;
    }
    addSubview(title_);
}

void NavigationBar::drawRect(gfx::Context& context, const Rect& rect) {
    bool landscape = !core::Device::isTablet() && core::isLandscape(core::Device::orientation());
    gfx::Image image = backgroundImageForBarMetrics(landscape ? BarMetrics::LandscapePhone : BarMetrics::Default);
    if (!image) image = backgroundImageForBarMetrics(BarMetrics::Default);
    if (image) {
        context.drawImage(image, rect);
        return;
    }
    gfx::Color tint = style_ == BarStyle::Default ? tint_.value_or(kDefaultTint) : gfx::Color::black();
    context.setFillColor(tint);
    context.fillRect(rect);
    // A lighter upper half gives the bar its gloss.
    context.setFillColor(gfx::Color::white(0.12));
    context.fillRect({rect.x(), rect.y(), rect.width(), rect.height() / 2});
    context.setFillColor(gfx::Color::black(0.3));
    context.fillRect({rect.x(), rect.maxY() - 1, rect.width(), 1});
}

}  // namespace ui
