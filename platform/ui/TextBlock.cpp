#include "platform/ui/TextBlock.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextLayout.h"

namespace ui {

TextBlock::TextBlock(const std::vector<std::string>& lines, const gfx::Font& font, const gfx::Color& color)
    : lineHeight_(font.lineHeight()) {
    lines_.reserve(lines.size());
    for (const auto& text : lines) {
        Line line;
        if (!text.empty()) {
            gfx::AttributedString s(text, font);
            s.setColor({0, s.length()}, color);
            line.layout = std::make_unique<gfx::TextLayout>(s, 0);
            line.width = line.layout->suggestedSize().width;
        }
        lines_.push_back(std::move(line));
    }
}

TextBlock::~TextBlock() = default;
TextBlock::TextBlock(TextBlock&&) noexcept = default;
TextBlock& TextBlock::operator=(TextBlock&&) noexcept = default;

void TextBlock::draw(gfx::Context& context, TextAlignment alignment, const Rect& rect) const {
    double y = rect.y() + (rect.height() - lineHeight_ * static_cast<double>(lines_.size())) / 2;
    for (const auto& line : lines_) {
        if (line.layout) {
            double x = rect.x();
            if (alignment == TextAlignment::Center) x += (rect.width() - line.width) / 2;
            else if (alignment == TextAlignment::Right) x += rect.width() - line.width;
            line.layout->draw(context, {x, y, line.width + 1, 1e6});
        }
        y += lineHeight_;
    }
}

}  // namespace ui
