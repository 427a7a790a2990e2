#include "views/UIOutlineLabel.h"

#include "platform/gfx/Context.h"

void UIOutlineLabel::drawRect(gfx::Context& context, const ui::Rect& rect) {
    static constexpr ui::Point kOutline[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (auto d : kOutline) drawTextInRectWithColor(context, rect.offset(d.x, d.y), gfx::Color::black());
    context.saveState();
    drawTextInRectWithColor(context, rect, gfx::Color::white());
    context.restoreState();
}
