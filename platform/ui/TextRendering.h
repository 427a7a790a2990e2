#pragma once
// Plain text in one font for the controls: breaking into the lines that are shown, cutting the
// last one with "…", measuring and drawing them aligned.
#include <limits>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Types.h"

namespace gfx {
class Context;
}

namespace ui::text {

// numberOfLines 0 means as many as fit in maxHeight; a width of 0 or less does not wrap.
std::vector<std::string> linesForWidth(const std::string& text, const gfx::Font& font, double width,
                                       int numberOfLines, LineBreakMode mode,
                                       double maxHeight = std::numeric_limits<double>::infinity());
double lineWidth(const std::string& line, const gfx::Font& font);
// The widest line by the lines' height, rounded up.
Size sizeOfLines(const std::vector<std::string>& lines, const gfx::Font& font);
// The longest start of the line that fits the width with "…" after it.
std::string truncateTail(const std::string& line, const gfx::Font& font, double width);
// Lines one under the other, aligned in the rectangle and centred in its height.
void drawLines(gfx::Context& context, const std::vector<std::string>& lines, const gfx::Font& font,
               const gfx::Color& color, TextAlignment alignment, const Rect& rect);

}  // namespace ui::text
