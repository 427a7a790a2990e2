#pragma once
// A modal message with buttons and, by style, one or two text fields. Built with a cancel
// button (index 0 when given) and other buttons after it; shown with show().
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ButtonSheet.h"
#include "platform/ui/TextField.h"

namespace ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, int) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertView : public ButtonSheet {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);

    const std::string& message() const { return message_; }
    void setMessage(std::string m) { message_ = std::move(m); setNeedsDisplay(); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
    // -1 when there are no other buttons.
    int firstOtherButtonIndex() const { return firstOther_; }

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle s);
    // Null when the style has no field at the index.
    std::shared_ptr<TextField> textFieldAtIndex(int index) const;

    void show();
    // The alerts on screen now, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const Rect& rect) override;
    Rect buttonRectAtIndex(int index) const override;
    // The cancel button; an alert with a single button and no cancel one answers with that
    // button, the only way out it offers. A tap beside the alert answers nothing.
    bool cancel() override;

protected:
    Rect frameOnScreen() const override;
    void didClickButton(int index) override;
    void willDismiss(int index) override;
    void didDismiss(int index) override;

private:
    Size preferredSize() const;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    int firstOther_ = -1;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::shared_ptr<TextField>> fields_;
};

using AlertViewPtr = std::shared_ptr<AlertView>;

}  // namespace ui
