#pragma once
// Items shown on navigation bars, toolbars and tab bars. An item is a description: the bar that
// shows it builds the button (or places the custom view) and calls the action when tapped.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

class BarButtonItem;

enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarItem : public core::Object {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); changed(); }
    const gfx::Image& image() const { return image_; }
    void setImage(const gfx::Image& image) { image_ = image; changed(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; changed(); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The bar showing the item hears about changes through this.
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

protected:
    void changed() {
        if (onChange_) onChange_();
    }

private:
    std::string title_;
    gfx::Image image_;
    bool enabled_ = true;
    int tag_ = 0;
    std::function<void()> onChange_;
};

class BarButtonItem : public BarItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
        : style_(style), action_(std::move(action)) {
        setTitle(std::move(title));
    }
    // An item showing the view as it is; the view handles its own touches.
    explicit BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle s) { style_ = s; changed(); }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); changed(); }
    void setAction(Action action) { action_ = std::move(action); }
    // What a tap on the item does; nothing while disabled.
    void perform() {
        if (isEnabled() && action_) action_(*this);
    }

private:
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::shared_ptr<View> customView_;
    Action action_;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

class TabBarItem : public BarItem {
public:
    TabBarItem() = default;
    TabBarItem(std::string title, const gfx::Image& image, int tag) {
        setTitle(std::move(title));
        setImage(image);
        setTag(tag);
    }
    // The red badge drawn on the item; empty for none.
    const std::string& badgeValue() const { return badge_; }
    void setBadgeValue(std::string badge) { badge_ = std::move(badge); changed(); }

private:
    std::string badge_;
};

using TabBarItemPtr = std::shared_ptr<TabBarItem>;

}  // namespace ui
