#include "platform/ui/GrowingTextView.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextLayout.h"

namespace ui {

// The inner text view's delegate: hands each call on to the owner's delegate. The owner keeps
// it; the text view holds it weakly, so it goes with the owner.
struct GrowingTextView::Forwarder : TextViewDelegate {
    explicit Forwarder(GrowingTextView* o) : owner(o) {}
    GrowingTextView* owner;

    std::shared_ptr<GrowingTextViewDelegate> d() const { return owner->delegate(); }
    bool textViewShouldBeginEditing(TextView&) override {
        auto del = d();
        return !del || del->growingTextViewShouldBeginEditing(*owner);
    }
    void textViewDidBeginEditing(TextView&) override {
        if (auto del = d()) del->growingTextViewDidBeginEditing(*owner);
    }
    bool textViewShouldEndEditing(TextView&) override {
        auto del = d();
        return !del || del->growingTextViewShouldEndEditing(*owner);
    }
    void textViewDidEndEditing(TextView&) override {
        if (auto del = d()) del->growingTextViewDidEndEditing(*owner);
    }
    bool textViewShouldChangeTextInRangeReplacementText(TextView&, core::utf16::Range r,
                                                        const std::string& s) override {
        auto del = d();
        return !del || del->growingTextViewShouldChangeTextInRangeReplacementText(*owner, r, s);
    }
    void textViewDidChange(TextView&) override {
        owner->refreshHeight();
        if (auto del = d()) del->growingTextViewDidChange(*owner);
    }
    void textViewDidChangeSelection(TextView&) override {
        if (auto del = d()) del->growingTextViewDidChangeSelection(*owner);
    }
};

GrowingTextView::GrowingTextView(const Rect& frame)
    : View(frame), inner_(std::make_shared<TextView>(Rect{0, 0, frame.width(), frame.height()})),
      forwarder_(std::make_shared<Forwarder>(this)) {
    inner_->setDelegate(forwarder_);
    // One line of a 15-point font makes the 34-point field the screens lay their bars out for.
    inner_->setContentInset({9, 4, 8, 4});
    inner_->setBackgroundColor(gfx::Color::white());
    inner_->setAutoresizingMask(AutoresizingFlexibleWidth);
}

GrowingTextView::~GrowingTextView() = default;

void GrowingTextView::attachInner() {
    if (inner_->superview().get() != this) addSubview(inner_);
}

void GrowingTextView::setText(std::string text) {
    inner_->setText(std::move(text));
    refreshHeight();
}

void GrowingTextView::setFont(const gfx::Font& font) {
    inner_->setFont(font);
    refreshHeight();
}

void GrowingTextView::setMinNumberOfLines(int n) {
    minLines_ = std::max(1, n);
    maxLines_ = std::max(maxLines_, minLines_);
    refreshHeight();
}

void GrowingTextView::setMaxNumberOfLines(int n) {
    maxLines_ = std::max(1, n);
    minLines_ = std::min(minLines_, maxLines_);
    refreshHeight();
}

void GrowingTextView::setContentInset(const EdgeInsets& e) {
    contentInset_ = e;
    setNeedsLayout();
    refreshHeight();
}

double GrowingTextView::heightOfLines(int lines) const {
    std::string probe = "M";
    for (int i = 1; i < lines; ++i) probe += "\nM";
    gfx::TextLayout layout(gfx::AttributedString(probe, font()), 0);
    EdgeInsets in = inner_->contentInset();
    return std::ceil(layout.suggestedSize().height + in.top + in.bottom);
}

double GrowingTextView::minHeight() const { return heightOfLines(minLines_); }
double GrowingTextView::maxHeight() const { return heightOfLines(maxLines_); }

Size GrowingTextView::sizeThatFits(Size size) const {
    double width = std::max(1.0, size.width - contentInset_.left - contentInset_.right);
    double content = inner_->sizeThatFits({width, 0}).height;
    double h = std::clamp(content, minHeight(), maxHeight());
    return {size.width, h + contentInset_.top + contentInset_.bottom};
}

void GrowingTextView::refreshHeight() {
    attachInner();
    double height = sizeThatFits(bounds().size).height;
    if (height != bounds().height()) {
        if (auto d = delegate()) d->growingTextViewWillChangeHeight(*this, height);
        Rect f = frame();
        f.size.height = height;
        setFrame(f);
        layoutSubviews();
        if (auto d = delegate()) d->growingTextViewDidChangeHeight(*this, height);
    }
    inner_->scrollCaretToVisible();
}

void GrowingTextView::layoutSubviews() {
    attachInner();
    inner_->setFrame({contentInset_.left, contentInset_.top, innerWidth(),
                      std::max(0.0, bounds().height() - contentInset_.top - contentInset_.bottom)});
}

}  // namespace ui
