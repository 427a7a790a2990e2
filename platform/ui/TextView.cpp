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
    core::NotificationCenter::defaultCenter().post(kTextViewTextDidBeginEditingNotification, shared_from_this());
}
bool TextView::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(*this);
}
void TextView::didEndEditing() {
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    core::NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, shared_from_this());
}
bool TextView::shouldChangeTextInRange(core::utf16::Range range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement);
}
void TextView::textDidChange() {
    scrollCaretToVisible();
    if (auto d = delegate()) d->textViewDidChange(*this);
    core::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, shared_from_this());
}
void TextView::selectionDidChange() {
    scrollCaretToVisible();
    if (auto d = delegate()) d->textViewDidChangeSelection(*this);
}

void TextView::setText(std::string text) {
    TextInput::setText(std::move(text));
    setContentOffset(offset_);  // back within the new content
}

std::string TextView::measuredText() const {
    // An empty text, or one ending in a line break, still takes a line for the caret.
    return text().empty() || text().back() == '\n' ? text() + " " : text();
}

double TextView::textWidth(double viewWidth) const { return std::max(1.0, viewWidth - inset_.left - inset_.right); }

Size TextView::sizeThatFits(Size size) const {
    gfx::TextLayout layout(gfx::AttributedString(measuredText(), font()), textWidth(size.width));
    Size s = layout.suggestedSize();
    return {size.width, std::ceil(s.height + inset_.top + inset_.bottom)};
}

Size TextView::contentSize() const { return sizeThatFits(bounds().size); }

void TextView::setContentOffset(Point offset) {
    double most = std::max(0.0, contentSize().height - bounds().height());
    Point clamped{0, std::clamp(offset.y, 0.0, most)};
    if (clamped == offset_) return;
    offset_ = clamped;
    setNeedsDisplay();
}

void TextView::boundsSizeDidChange(Size) { setContentOffset(offset_); }

Rect TextView::caretRect() const {
    gfx::TextLayout layout(gfx::AttributedString(measuredText(), font()), textWidth(bounds().width()));
    Rect r = layout.caretRect(selectedRange().end());
    return r.offset(inset_.left, inset_.top - offset_.y);
}

std::size_t TextView::caretIndexAtPoint(Point p) const {
    gfx::TextLayout layout(gfx::AttributedString(measuredText(), font()), textWidth(bounds().width()));
    const auto& lines = layout.lines();
    if (lines.empty()) return 0;
    double x = p.x - inset_.left, y = p.y - inset_.top + offset_.y;
    std::size_t line = 0;
    while (line + 1 < lines.size() && y > lines[line].bottom()) ++line;
    std::size_t index = layout.stringIndexForPosition(line, x);
    // Past a line's end the caret stands before the break that ends it.
    const auto& l = lines[line];
    if (index == l.range.end() && index > l.range.location && line + 1 < lines.size()) --index;
    return std::min(index, core::utf16::length(text()));
}

void TextView::touchesEnded(const TouchSet& touches, const Event& event) {
    TextInput::touchesEnded(touches, event);
    if (isFirstResponder()) setSelectedRange({caretIndexAtPoint(touches.front()->locationInView(this)), 0});
}

void TextView::scrollCaretToVisible() {
    if (!scrollEnabled_) return;
    Rect caret = caretRect();
    double top = caret.y() + offset_.y - inset_.top;
    double bottom = caret.maxY() + offset_.y + inset_.bottom;
    double y = offset_.y;
    if (bottom > y + bounds().height()) y = std::ceil(bottom - bounds().height());
    if (top < y) y = top;
    setContentOffset({0, y});
}

void TextView::drawRect(gfx::Context& context, const Rect& rect) {
    context.saveState();
    context.clipToRect(rect);
    Rect inner = rect.inset(inset_).offset(0, -offset_.y);
    inner.size.height = std::max(inner.height(), contentSize().height);
    if (text().empty()) {
        if (!placeholder_.empty()) {
            gfx::AttributedString s(placeholder_, font());
            s.setColor({0, s.length()}, placeholderColor_);
            gfx::TextLayout(s, inner.width()).draw(context, inner);
        }
    } else {
        gfx::AttributedString s(text(), font());
        s.setColor({0, s.length()}, textColor());
        gfx::TextLayout layout(s, inner.width());
        // The selection's lines shaded under the text.
        auto sel = selectedRange();
        if (isFirstResponder() && sel.length > 0) {
            context.setFillColor(gfx::Color::rgb255(181, 213, 255));
            for (const auto& line : layout.lines()) {
                std::size_t from = std::max(sel.location, line.range.location);
                std::size_t to = std::min(sel.end(), line.range.end());
                if (from >= to) continue;
                double x1 = layout.caretRect(from).x(), x2 = layout.caretRect(to).x();
                if (to == line.range.end() && to != sel.end()) x2 = line.origin.x + line.width;
                context.fillRect({inner.x() + std::min(x1, x2), inner.y() + line.top(), std::abs(x2 - x1),
                                  line.bottom() - line.top()});
            }
        }
        layout.draw(context, inner);
    }
    if (isFirstResponder() && selectedRange().length == 0) {
        Rect caret = caretRect();
        context.setFillColor(gfx::Color::rgb255(66, 107, 242));
        context.fillRect({caret.x(), caret.y(), 2, caret.height()});
    }
    context.restoreState();
}

}  // namespace ui
