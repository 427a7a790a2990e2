#pragma once
// Lines of plain text in one font and colour, laid out once and then drawn as often as needed:
// one under the other, aligned in a rectangle and centred in its height. Belongs to the thread
// that made it, as its layouts do.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Types.h"

namespace gfx {
class Context;
class TextLayout;
}  // namespace gfx

namespace ui {

class TextBlock {
public:
    TextBlock(const std::vector<std::string>& lines, const gfx::Font& font, const gfx::Color& color);
    ~TextBlock();
    TextBlock(TextBlock&&) noexcept;
    TextBlock& operator=(TextBlock&&) noexcept;

    void draw(gfx::Context& context, TextAlignment alignment, const Rect& rect) const;

private:
    struct Line {
        std::unique_ptr<gfx::TextLayout> layout;  // none for an empty line
        double width = 0;
    };
    std::vector<Line> lines_;
    double lineHeight_ = 0;
};

}  // namespace ui
