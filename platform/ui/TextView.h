#pragma once
// A text input of many lines, wrapped to its width. The return key types a line break, which
// the delegate sees (and may refuse) like any other edit.
#include <memory>

#include "platform/ui/TextInput.h"

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView&, core::utf16::Range, const std::string&) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

inline constexpr const char* kTextViewTextDidChangeNotification = "ui.textViewTextDidChange";

class TextView : public TextInput {
public:
    using TextInput::TextInput;

    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(const EdgeInsets& e) { inset_ = e; setNeedsDisplay(); }

    // The size of the whole wrapped text with the insets.
    Size contentSize() const;
    void returnKey() override { insertText("\n"); }
    bool canBecomeFirstResponder() const override { return editable_ && TextInput::canBecomeFirstResponder(); }

    Size sizeThatFits(Size size) const override;
    void drawRect(gfx::Context& context, const Rect& rect) override;

protected:
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChangeTextInRange(core::utf16::Range range, const std::string& replacement) override;
    void textDidChange() override;

private:
    bool editable_ = true;
    EdgeInsets inset_{8, 8, 8, 8};
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
