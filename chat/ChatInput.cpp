#include "chat/ChatInput.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<ChatInput> ChatInput::create(const ui::Rect& frame) {
    auto input = std::make_shared<ChatInput>(frame);
    input->loadContent();
    input->textView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(input));
    return input;
}

ChatInput::ChatInput(const ui::Rect& frame) : ui::View(frame) {}

void ChatInput::loadContent() {
    setBackgroundColor(gfx::Color::clear());
    textView_ = std::make_shared<ui::TextView>();
    textView_->setFrame(bounds());
    textView_->setBackgroundColor(gfx::Color::clear());
    // The text starts where the placeholder stands: 8 points down and 13 in, inside the field's
    // rounded frame (the field itself stands 4 points above its clip).
    textView_->setContentInset({8, 13, 8, 13});
    addSubview(textView_);
    placeholder_ = std::make_shared<ui::Label>(ui::Rect{13, 8, bounds().width() - 16, 18});
    placeholder_->setTextColor(gfx::Color::gray(0.7));
    placeholder_->setBackgroundColor(gfx::Color::clear());
    placeholder_->setUserInteractionEnabled(false);
    addSubview(placeholder_);
    setFont(gfx::Font::systemFont(15));
}

void ChatInput::setText(const std::string& text) {
    textView_->setText(text);
    refresh();
}

void ChatInput::setPlaceholder(const std::string& placeholder) { placeholder_->setText(placeholder); }

void ChatInput::setFont(const gfx::Font& font) {
    textView_->setFont(font);
    placeholder_->setFont(font);
}

double ChatInput::measuredHeight() const {
    const double width = std::max(1.0, bounds().width());
    const double lineHeight = std::ceil(textView_->font().lineHeight());
    const ui::EdgeInsets inset = textView_->contentInset();
    const double needed = std::ceil(textView_->sizeThatFits({width, 10000}).height - inset.top - inset.bottom);
    const double extraLines = std::clamp(std::round((needed - lineHeight) / lineHeight), 0.0, kMaxLines - 1.0);
    return kOneLineHeight + extraLines * lineHeight;
}

void ChatInput::layoutSubviews() {
    textView_->setFrame(bounds());
    placeholder_->setFrame({13, 8, std::max(0.0, bounds().width() - 16), 18});
}

void ChatInput::refresh() {
    placeholder_->setHidden(!textView_->text().empty());
    const double h = measuredHeight();
    if (h != height_) {
        height_ = h;
        if (onHeightChange) onHeightChange(h);
    }
}

void ChatInput::textViewDidChange(ui::TextView&) {
    refresh();
    if (onTextChange) onTextChange();
}

bool ChatInput::textViewShouldChangeTextInRangeReplacementText(ui::TextView&, core::utf16::Range,
                                                                const std::string& replacement) {
    return !onShouldChange || onShouldChange(replacement);
}
