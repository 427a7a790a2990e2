#include "views/RowLabel.h"

namespace row_label {

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const gfx::Font& font, const gfx::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setHighlightedTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

}  // namespace row_label
