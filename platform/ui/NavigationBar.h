#pragma once
// The bar at the top of a navigation controller: the top item's title (or title view), its left
// item or a back button naming the item below, and its right item, over a background image
// for the bar's metrics or a tinted fill.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace ui {

enum class BarMetrics { Default, LandscapePhone };
enum class BarStyle { Default, Black, BlackTranslucent };

class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    NavigationBar();
    explicit NavigationBar(const Rect& frame);

    const std::vector<NavigationItemPtr>& items() const { return items_; }
    void setItemsAnimated(std::vector<NavigationItemPtr> items, bool animated);
    void pushNavigationItemAnimated(NavigationItemPtr item, bool animated);
    NavigationItemPtr popNavigationItemAnimated(bool animated);
    NavigationItemPtr topItem() const { return items_.empty() ? nullptr : items_.back(); }
    // The item under the top one, which the back button returns to.
    NavigationItemPtr backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

    void setBackgroundImageForBarMetrics(const gfx::Image& image, BarMetrics metrics);
    gfx::Image backgroundImageForBarMetrics(BarMetrics metrics) const;
    const std::optional<gfx::Color>& tintColor() const { return tint_; }
    void setTintColor(std::optional<gfx::Color> c) { tint_ = c; setNeedsDisplay(); }
    BarStyle barStyle() const { return style_; }
    void setBarStyle(BarStyle s) { style_ = s; setNeedsDisplay(); }
    bool isTranslucent() const { return style_ == BarStyle::BlackTranslucent; }

    // What the back button does; the navigation controller pops.
    void setBackHandler(std::function<void()> handler) { onBack_ = std::move(handler); }
    // The back button's title for the current items; empty when none is shown.
    std::string backButtonTitle() const;
    // The views shown for the top item, once laid out (for tests and hit testing).
    std::shared_ptr<View> leftView() const { return left_; }
    std::shared_ptr<View> rightView() const { return right_; }
    std::shared_ptr<View> titleView() const { return title_; }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }
    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    void watch(const NavigationItemPtr& item);
    std::shared_ptr<View> viewForItem(const BarButtonItemPtr& item);
    std::shared_ptr<Button> makeButton(const std::string& title, bool back);

    std::vector<NavigationItemPtr> items_;
    std::map<BarMetrics, gfx::Image> backgrounds_;
    std::optional<gfx::Color> tint_;
    BarStyle style_ = BarStyle::Default;
    std::function<void()> onBack_;
    std::shared_ptr<View> left_, right_, title_;
};

}  // namespace ui
