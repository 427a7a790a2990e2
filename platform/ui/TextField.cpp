#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Context.h"
#include "platform/ui/TextRendering.h"

namespace ui {

bool TextField::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(*this);
}
void TextField::didBeginEditing() {
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
}
bool TextField::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(*this);
}
void TextField::didEndEditing() {
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
}
bool TextField::shouldChangeTextInRange(core::utf16::Range range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, replacement);
}
void TextField::textDidChange() {
    sendActionsForControlEvents(ControlEventEditingChanged);
    core::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, shared_from_this());
}

void TextField::returnKey() {
    auto d = delegate();
    if (d && !d->textFieldShouldReturn(*this)) return;
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

void TextField::clear() {
    auto d = delegate();
    if (d && !d->textFieldShouldClear(*this)) return;
    replaceRange({0, core::utf16::length(text())}, "");
}

std::string TextField::displayedText() const {
    if (text().empty()) return placeholder_;
    if (!secure_) return text();
    std::string dots;
    for (std::size_t i = 0, n = core::utf16::length(text()); i < n; ++i) dots += "●";
    return dots;
}

void TextField::drawRect(gfx::Context& context, const Rect& rect) {
    if (border_ == TextBorderStyle::RoundedRect) {
        context.setFillColor(gfx::Color::white());
        context.beginPath();
        context.addRoundedRect(rect.inset(0.5, 0.5), 6);
        context.fillPath();
    }
    if (border_ != TextBorderStyle::None) {
        context.setStrokeColor(gfx::Color::gray(0.6));
        context.beginPath();
        context.addRoundedRect(rect.inset(0.5, 0.5), border_ == TextBorderStyle::RoundedRect ? 6 : 0);
        context.strokePath();
    }
    Rect inner = border_ == TextBorderStyle::None ? rect : rect.inset(7, 0);
    gfx::Color color = text().empty() ? gfx::Color::gray(0.7) : textColor();
    auto lines = text::linesForWidth(displayedText(), font(), inner.width(), 1, LineBreakMode::TailTruncation);
    text::drawLines(context, lines, font(), color, textAlignment(), inner);
}

}  // namespace ui
