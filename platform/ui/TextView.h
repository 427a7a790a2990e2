#pragma once
// A text input of many lines, wrapped to its width, with a placeholder shown while it is
// empty. The return key types a line break, which the delegate sees (and may refuse) like any
// other edit. Text taller than the view scrolls: the content offset moves so the caret stays
// in sight after each edit.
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
    virtual void textViewDidChangeSelection(TextView&) {}
};

// Posted with the text view as object: after every change made by a user edit, and when
// editing begins and ends.
inline constexpr const char* kTextViewTextDidChangeNotification = "ui.textViewTextDidChange";
inline constexpr const char* kTextViewTextDidBeginEditingNotification = "ui.textViewTextDidBeginEditing";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "ui.textViewTextDidEndEditing";

class TextView : public TextInput {
public:
    using TextInput::TextInput;

    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }
    // The margin between the view's edges and the text.
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(const EdgeInsets& e) { inset_ = e; setNeedsDisplay(); }

    // Shown in the placeholder colour while the text is empty.
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); setNeedsDisplay(); }
    const gfx::Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const gfx::Color& c) { placeholderColor_ = c; setNeedsDisplay(); }

    // Scrolling of text taller than the view: y only, from 0 to the content's height minus
    // the view's.
    Point contentOffset() const { return offset_; }
    void setContentOffset(Point offset);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& e) { indicatorInsets_ = e; }
    // Moves the least that shows the caret (or the selection's end) whole.
    void scrollCaretToVisible();

    // The size of the whole wrapped text with the insets.
    Size contentSize() const;
    // The caret (or the selection's end) in the view's coordinates, scrolling included.
    Rect caretRect() const;
    // The caret position nearest to a point in the view's coordinates (a tap puts the caret
    // there).
    std::size_t caretIndexAtPoint(Point p) const;
    void setText(std::string text) override;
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
    void selectionDidChange() override;
    void boundsSizeDidChange(Size oldSize) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    // The text as laid out (with a trailing line for the caret after a final line break).
    std::string measuredText() const;
    double textWidth(double viewWidth) const;

    bool editable_ = true;
    bool scrollEnabled_ = true;
    EdgeInsets inset_{8, 8, 8, 8};
    EdgeInsets indicatorInsets_;
    Point offset_;
    std::string placeholder_;
    gfx::Color placeholderColor_ = gfx::Color::gray(0.7);
    std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
