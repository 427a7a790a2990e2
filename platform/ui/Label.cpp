#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/ui/TextRendering.h"

namespace ui {

namespace {
// Enough for a text with its shadow, outline or halo, and one more size while it changes.
constexpr std::size_t kDrawnKept = 4;
}  // namespace

void Label::setText(std::string text) {
    if (text != text_) forgetDrawnText();
    text_ = std::move(text);
    setNeedsDisplay();
}
void Label::setFont(const gfx::Font& font) {
    if (!(font == font_)) forgetDrawnText();
    font_ = font;
    setNeedsDisplay();
}
void Label::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}
void Label::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}
void Label::setEnabled(bool on) {
    enabled_ = on;
    setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    setNeedsDisplay();
}
void Label::setLineBreakMode(LineBreakMode m) {
    if (m != lineBreak_) forgetDrawnText();
    lineBreak_ = m;
    setNeedsDisplay();
}
void Label::setNumberOfLines(int n) {
    if (std::max(0, n) != numberOfLines_) forgetDrawnText();
    numberOfLines_ = std::max(0, n);
    setNeedsDisplay();
}
void Label::setAdjustsFontSizeToFitWidth(bool on) {
    if (on != adjustsFontSize_) forgetDrawnText();
    adjustsFontSize_ = on;
    setNeedsDisplay();
}
void Label::setMinimumFontSize(double size) {
    if (size != minimumFontSize_) forgetDrawnText();
    minimumFontSize_ = size;
    setNeedsDisplay();
}

gfx::Font Label::fontForWidth(double width) const {
    if (!adjustsFontSize_ || numberOfLines_ != 1 || width <= 0) return font_;
    gfx::Font f = font_;
    double minimum = std::max(1.0, minimumFontSize_);
    while (f.pointSize() > minimum && text::lineWidth(text_, f) > width)
        f = gfx::Font(f.name(), std::max(minimum, f.pointSize() - 1));
    return f;
}

Size Label::sizeThatFits(Size size) const {
    double width = numberOfLines_ == 1 ? 0 : size.width;
    auto lines = text::linesForWidth(text_, font_, width, numberOfLines_, LineBreakMode::WordWrap);
    return text::sizeOfLines(lines, font_);
}

Rect Label::textRectForBounds(const Rect& bounds, int) const { return bounds; }

void Label::drawRect(gfx::Context& context, const Rect& rect) {
    drawTextInRect(context, textRectForBounds(rect, numberOfLines_));
}

void Label::drawTextInRect(gfx::Context& context, const Rect& rect) {
    if (shadowColor_) drawTextInRectWithColor(context, rect.offset(shadowOffset_.width, shadowOffset_.height), *shadowColor_);
    gfx::Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    if (!enabled_) color = color.withAlpha(color.a * 0.5);
    drawTextInRectWithColor(context, rect, color);
}

void Label::drawTextInRectWithColor(gfx::Context& context, const Rect& rect, const gfx::Color& color) {
    textBlock(rect.size, color).draw(context, alignment_, rect);
}

const TextBlock& Label::textBlock(Size size, const gfx::Color& color) {
    for (const auto& d : drawn_)
        if (d.size == size && d.color == color) return d.block;
    gfx::Font f = fontForWidth(size.width);
    auto lines = text::linesForWidth(text_, f, size.width, numberOfLines_, lineBreak_, size.height);
    if (drawn_.size() >= kDrawnKept) drawn_.erase(drawn_.begin());
    drawn_.push_back({size, color, TextBlock(lines, f, color)});
    return drawn_.back().block;
}

}  // namespace ui
