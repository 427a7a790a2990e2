#pragma once
// A search field with an optional cancel button. Typing, the search key and the cancel button
// reach the delegate (and the search display controller attached to the bar).
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace ui {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string&) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

class SearchBar : public View {
public:
    static constexpr double kHeight = 44;
    explicit SearchBar(const Rect& frame = {0, 0, 320, kHeight});

    const std::string& text() const { return field_->text(); }
    // From code: the delegate is not told.
    void setText(const std::string& text) { field_->setText(text); }
    const std::string& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::string p) { field_->setPlaceholder(std::move(p)); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButtonAnimated(bool on, bool animated);
    void setShowsCancelButton(bool on) { setShowsCancelButtonAnimated(on, false); }
    const std::shared_ptr<TextField>& textField() const { return field_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }
    // A second listener that hears everything before the delegate (the search display controller).
    void setListener(std::weak_ptr<SearchBarDelegate> l) { listener_ = std::move(l); }

    // What the search key and the cancel button do.
    void clickSearchButton();
    void clickCancelButton();

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    class FieldDelegate;
    template <class F>
    void tell(F f);
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    bool showsCancel_ = false;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::weak_ptr<SearchBarDelegate> listener_;
};

using SearchBarPtr = std::shared_ptr<SearchBar>;

}  // namespace ui
