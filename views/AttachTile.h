#pragma once
// The pieces of a composer's attachment strip that the message and the post composers draw
// alike: the white text on a tile, the delete button in a tile's corner and the add tile after
// the attachments. Each is drawn from the resources' pictures, or from plain colours when they
// are missing. Main thread only.
#include <functional>
#include <memory>

#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace attach_tile {

// The add tile's button carries this tag; the delete buttons carry their attachment's index.
inline constexpr int kAddTag = -1;

using Action = std::function<void(ui::Button&)>;

// White text on a tile, one or more lines, tail-truncated; centred text shrinks to fit.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, const gfx::Font& font, int lines, bool centred);
// The delete button at the top right of a 90-point tile, tagged with the attachment's index.
std::shared_ptr<ui::Button> removeButton(int index, Action action);
// The 90-point tile with the add button (tagged kAddTag); `plus` colours its "+" without the
// pictures.
std::shared_ptr<ui::View> addTile(const gfx::Color& plus, Action action);

}  // namespace attach_tile
