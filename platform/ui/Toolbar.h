#pragma once
// A bar of items along the bottom of a screen: each item is a button (its title, or the glyph
// of a system item), a custom view, or a space; flexible spaces share what is left.
#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

namespace ui {

enum class BarButtonSystemItem { None, Refresh, Stop, Rewind, FastForward, FlexibleSpace, FixedSpace, Action };

// An item of the platform's own kinds: the glyph stands for its title.
class SystemBarButtonItem : public BarButtonItem {
public:
    SystemBarButtonItem(BarButtonSystemItem kind, Action action);
    BarButtonSystemItem systemItem() const { return kind_; }
    double width = 0;  // a fixed space's width

private:
    BarButtonSystemItem kind_;
};

class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    explicit Toolbar(const Rect& frame = {0, 0, 320, kHeight});

    const std::vector<BarButtonItemPtr>& items() const { return items_; }
    void setItemsAnimated(std::vector<BarButtonItemPtr> items, bool animated);
    // The view drawn for the item at index (its button or custom view), once laid out.
    std::shared_ptr<View> viewForItemAtIndex(std::size_t index) const;

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    void rebuild();
    std::vector<BarButtonItemPtr> items_;
    std::vector<std::shared_ptr<View>> views_;  // one per item; null for spaces
};

}  // namespace ui
