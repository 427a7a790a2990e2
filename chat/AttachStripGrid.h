#pragma once
// Where the attachment strip puts its 90 x 90 tiles: n attachments and the add tile after them,
// in rows of three (phone, portrait) or four, a short first row centred, gaps spread over the
// strip's size.
#include "platform/ui/Types.h"

struct AttachStripGrid {
    static constexpr double kTile = 90;
    int columns = 4;
    int rows = 1;
    int firstRow = 1;  // tiles in the first row
    double rowGap = 8;
    double columnGap = 0;
    double margin = 10;
    ui::Size content;
    // Tile i (i = n is the add tile).
    ui::Rect tile(int i) const;
};

AttachStripGrid attachStripGrid(int attachments, ui::Size strip, bool tablet, bool landscape);
