#pragma once
// The bar of tabs at the bottom of a tab bar controller: one slot per item, the selected one
// lit, each with its image, title and badge. A tap on a slot reports its index.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"

namespace ui {

class TabBar : public View {
public:
    static constexpr double kHeight = 49;
    TabBar();

    const std::vector<TabBarItemPtr>& items() const { return items_; }
    void setItems(std::vector<TabBarItemPtr> items);
    // -1 for none.
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    // Where the slot of an item is, in the bar's coordinates.
    Rect rectForItemAtIndex(int index) const;
    int indexOfItemAtPoint(Point p) const;

    void setTapHandler(std::function<void(int index)> handler) { onTap_ = std::move(handler); }

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    std::vector<TabBarItemPtr> items_;
    int selected_ = -1;
    std::function<void(int)> onTap_;
};

}  // namespace ui
