#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

namespace ui {

bool TextView::shouldBeginEditing() {
    auto d = delegate();
    return !d || d->textViewShouldBeginEditing(*this);
}
void TextView::didBeginEditing() {
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
}
bool TextView::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(*this);
}
void TextView::didEndEditing() {
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
}
bool TextView::shouldChangeTextInRange(core::utf16::Range range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement);
}
void TextView::textDidChange() {
    if (auto d = delegate()) d->textViewDidChange(*this);
    core::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, shared_from_this());
}

Size TextView::sizeThatFits(Size size) const {
    double width = std::max(1.0, size.width - inset_.left - inset_.right);
    // An empty text, or one ending in a line break, still takes a line for the caret.
    std::string measured = text().empty() || text().back() == '\n' ? text() + " " : text();
    gfx::TextLayout layout(gfx::AttributedString(measured, font()), width);
    Size s = layout.suggestedSize();
    return {size.width, std::ceil(s.height + inset_.top + inset_.bottom)};
}

Size TextView::contentSize() const { return sizeThatFits(bounds().size); }

void TextView::drawRect(gfx::Context& context, const Rect& rect) {
    if (text().empty()) return;
    Rect inner = rect.inset(inset_);
    gfx::AttributedString s(text(), font());
    s.setColor({0, s.length()}, textColor());
    gfx::TextLayout layout(s, inner.width());
    layout.draw(context, inner);
}

}  // namespace ui
