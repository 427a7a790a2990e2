#pragma once
// A text input that grows with its text: one text view inside, as high as its text between a
// minimum and a maximum number of lines. Past the maximum it stops growing and the text
// scrolls inside it, keeping the caret in sight. Before each change of its own height it tells
// its delegate the new height (growingTextViewWillChangeHeight), so the owner can move the bar
// that holds it; the view keeps its origin and takes the new height itself.
//
// The height is measured again on every edit and on setText, not on layout: an owner that
// changed the width lays the view out and gives it its own text again to learn its new height.
// The inner text view (internalTextView) carries the placeholder, the scroll-indicator insets
// and the background colour; it is the one that becomes first responder.
#include <memory>

#include "platform/ui/TextView.h"

namespace ui {

class GrowingTextView;

class GrowingTextViewDelegate {
public:
    virtual ~GrowingTextViewDelegate() = default;
    virtual bool growingTextViewShouldBeginEditing(GrowingTextView&) { return true; }
    virtual bool growingTextViewShouldEndEditing(GrowingTextView&) { return true; }
    virtual void growingTextViewDidBeginEditing(GrowingTextView&) {}
    virtual void growingTextViewDidEndEditing(GrowingTextView&) {}
    // Every user edit, the return key's line break included ("\n" at the selection).
    virtual bool growingTextViewShouldChangeTextInRangeReplacementText(GrowingTextView&, core::utf16::Range,
                                                                       const std::string&) {
        return true;
    }
    virtual void growingTextViewDidChange(GrowingTextView&) {}
    virtual void growingTextViewDidChangeSelection(GrowingTextView&) {}
    // The view's whole height (content inset included), before and after it changes.
    virtual void growingTextViewWillChangeHeight(GrowingTextView&, double /*height*/) {}
    virtual void growingTextViewDidChangeHeight(GrowingTextView&, double /*height*/) {}
};

class GrowingTextView : public View {
public:
    explicit GrowingTextView(const Rect& frame = {});
    ~GrowingTextView() override;

    const std::shared_ptr<TextView>& internalTextView() const { return inner_; }
    std::shared_ptr<GrowingTextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GrowingTextViewDelegate> d) { delegate_ = std::move(d); }

    const std::string& text() const { return inner_->text(); }
    // Replaces the text without asking the delegate, then measures and reports the height.
    void setText(std::string text);
    bool hasText() const { return inner_->hasText(); }
    const gfx::Font& font() const { return inner_->font(); }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return inner_->textColor(); }
    void setTextColor(const gfx::Color& c) { inner_->setTextColor(c); }
    const std::string& placeholder() const { return inner_->placeholder(); }
    void setPlaceholder(std::string p) { inner_->setPlaceholder(std::move(p)); }
    core::utf16::Range selectedRange() const { return inner_->selectedRange(); }
    void setSelectedRange(core::utf16::Range r) { inner_->setSelectedRange(r); }
    bool isEditable() const { return inner_->isEditable(); }
    void setEditable(bool on) { inner_->setEditable(on); }
    ReturnKeyType returnKeyType() const { return inner_->returnKeyType(); }
    void setReturnKeyType(ReturnKeyType t) { inner_->setReturnKeyType(t); }

    int minNumberOfLines() const { return minLines_; }
    void setMinNumberOfLines(int n);
    int maxNumberOfLines() const { return maxLines_; }
    void setMaxNumberOfLines(int n);
    // The inner text view's margin inside this view; its heights add to the reported ones.
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& e);
    // The heights the inner text view keeps between (without the content inset).
    double minHeight() const;
    double maxHeight() const;

    // Focus goes to the inner text view.
    bool canBecomeFirstResponder() const override { return inner_->canBecomeFirstResponder(); }
    bool becomeFirstResponder() override { return attachInner(), inner_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return inner_->resignFirstResponder(); }
    bool isEditing() const { return inner_->isFirstResponder(); }

    // Measures the text now and, when the height changes, reports and takes it.
    void refreshHeight();
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

private:
    struct Forwarder;
    // The inner view joins this one once it has a shared owner (not in the constructor).
    void attachInner();
    double heightOfLines(int lines) const;
    double innerWidth() const { return std::max(1.0, bounds().width() - contentInset_.left - contentInset_.right); }

    std::shared_ptr<TextView> inner_;
    std::shared_ptr<Forwarder> forwarder_;
    std::weak_ptr<GrowingTextViewDelegate> delegate_;
    int minLines_ = 1;
    int maxLines_ = 3;
    EdgeInsets contentInset_;
};

using GrowingTextViewPtr = std::shared_ptr<GrowingTextView>;

}  // namespace ui
