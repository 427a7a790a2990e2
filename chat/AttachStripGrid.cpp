#include "chat/AttachStripGrid.h"

#include <algorithm>

AttachStripGrid attachStripGrid(int attachments, ui::Size strip, bool tablet, bool landscape) {
    AttachStripGrid g;
    const int n = std::max(0, attachments);
    const double W = strip.width, S = strip.height;
    g.columns = (!tablet && !landscape) ? 3 : 4;
    const int c = g.columns;
    g.rows = (n + 1 + c - 1) / c;
    g.firstRow = n + 1 >= c ? c : n + 1;
    const double rowGap = static_cast<int>(((tablet && landscape) ? S - 270 - 20 : S - 180 - 20) * 0.5);
    g.rowGap = rowGap > 8 ? rowGap : 8;
    g.columnGap = static_cast<int>((W - c * AttachStripGrid::kTile - 20) / (c - 1));
    const int f = g.firstRow;
    g.margin = f == c ? 10 : ((W - 20) - (f * AttachStripGrid::kTile + g.columnGap * (f - 1))) * 0.5 + 10;
    g.content = {W, std::max(S, g.rows * AttachStripGrid::kTile + g.rowGap * (g.rows - 1) + 20)};
    return g;
}

ui::Rect AttachStripGrid::tile(int i) const {
    return {margin + (columnGap + kTile) * (i % columns), (i / columns) * (rowGap + kTile) + 10, kTile, kTile};
}
