#pragma once
// What a view controller shows on the navigation bar while it is on top: a title or a title
// view, items on the left and right, and how the back button to it reads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"

namespace ui {

class NavigationItem : public core::Object {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); changed(); }
    // Shown instead of the title when set.
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> v) { titleView_ = std::move(v); changed(); }
    const BarButtonItemPtr& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(BarButtonItemPtr item) { left_ = std::move(item); changed(); }
    void setLeftBarButtonItemAnimated(BarButtonItemPtr item, bool) { setLeftBarButtonItem(std::move(item)); }
    const BarButtonItemPtr& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(BarButtonItemPtr item) { right_ = std::move(item); changed(); }
    void setRightBarButtonItemAnimated(BarButtonItemPtr item, bool) { setRightBarButtonItem(std::move(item)); }
    // The item shown as the back button when the next controller is pushed over this one.
    const BarButtonItemPtr& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(BarButtonItemPtr item) { back_ = std::move(item); changed(); }
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool on) { hidesBack_ = on; changed(); }
    void setHidesBackButtonAnimated(bool on, bool) { setHidesBackButton(on); }
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string p) { prompt_ = std::move(p); changed(); }

    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    void changed() {
        if (onChange_) onChange_();
    }
    std::string title_;
    std::string prompt_;
    std::shared_ptr<View> titleView_;
    BarButtonItemPtr left_;
    BarButtonItemPtr right_;
    BarButtonItemPtr back_;
    bool hidesBack_ = false;
    std::function<void()> onChange_;
};

using NavigationItemPtr = std::shared_ptr<NavigationItem>;

}  // namespace ui
