#pragma once
// The label of a table row: its font and colour on a clear background, white while the row is
// highlighted.
#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"

namespace row_label {

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const gfx::Font& font, const gfx::Color& color);

}  // namespace row_label
