#include "views/UIHaloLabel.h"

void UIHaloLabel::drawTextInRect(gfx::Context& context, const ui::Rect& rect) {
    static constexpr ui::Point kHalo[] = {{0, 1}, {0, -1}, {1, 0}, {1, -1}, {1, 1}, {-1, 0}, {-1, -1}, {-1, 1}};
    setTextColor(gfx::Color::black());
    for (auto d : kHalo) ui::Label::drawTextInRect(context, rect.offset(d.x, d.y));
    setTextColor(gfx::Color::white());
    ui::Label::drawTextInRect(context, rect);
}
