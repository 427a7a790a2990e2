// Where the attachment strip puts its tiles, for every count the strip meets in practice.
#include <gtest/gtest.h>

#include "chat/AttachStripGrid.h"

namespace {

struct GridCase {
    int attachments;
    bool tablet;
    bool landscape;
    ui::Size strip;
    int columns, rows, firstRow;
    double rowGap, columnGap, margin, contentHeight;
};

TEST(AttachStripGrid, OneToTenTilesOnPhoneAndTablet) {
    // Phone portrait: 320 x 211 strip, three columns, gap (320 - 270 - 20) / 2 = 15, row gap 8
    // (5.5 is not above 8). Phone landscape: 480 x 106. Tablet: 768 x 221 portrait (row gap 10),
    // 1024 x 316 landscape (the tablet's landscape rule: (316 - 290) / 2 = 13).
    const ui::Size phone{320, 211}, phoneLand{480, 106}, pad{768, 221}, padLand{1024, 316};
    const GridCase cases[] = {
        {1, false, false, phone, 3, 1, 2, 8, 15, 62.5, 211},
        {2, false, false, phone, 3, 1, 3, 8, 15, 10, 211},
        {3, false, false, phone, 3, 2, 3, 8, 15, 10, 211},
        {5, false, false, phone, 3, 2, 3, 8, 15, 10, 211},
        {6, false, false, phone, 3, 3, 3, 8, 15, 10, 306},
        {10, false, false, phone, 3, 4, 3, 8, 15, 10, 404},
        {1, false, true, phoneLand, 4, 1, 2, 8, 33, 133.5, 110},
        {3, false, true, phoneLand, 4, 1, 4, 8, 33, 10, 110},
        {4, false, true, phoneLand, 4, 2, 4, 8, 33, 10, 208},
        {10, false, true, phoneLand, 4, 3, 4, 8, 33, 10, 306},
        {1, true, false, pad, 4, 1, 2, 10, 129, 229.5, 221},
        {7, true, false, pad, 4, 2, 4, 10, 129, 10, 221},
        {8, true, false, pad, 4, 3, 4, 10, 129, 10, 310},
        {10, true, true, padLand, 4, 3, 4, 13, 214, 10, 316},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attachments << " tiles, tablet " << c.tablet << ", landscape " << c.landscape);
        const AttachStripGrid g = attachStripGrid(c.attachments, c.strip, c.tablet, c.landscape);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.firstRow, c.firstRow);
        EXPECT_DOUBLE_EQ(g.rowGap, c.rowGap);
        EXPECT_DOUBLE_EQ(g.columnGap, c.columnGap);
        EXPECT_DOUBLE_EQ(g.margin, c.margin);
        EXPECT_DOUBLE_EQ(g.content.height, c.contentHeight);
        EXPECT_DOUBLE_EQ(g.content.width, c.strip.width);
        // Tiles never overlap and the add tile comes last, after the attachments in reading order.
        for (int i = 1; i <= c.attachments; ++i) {
            const ui::Rect a = g.tile(i - 1), b = g.tile(i);
            EXPECT_TRUE(b.y() > a.y() || b.x() >= a.maxX()) << "tile " << i;
            EXPECT_LE(b.maxY(), g.content.height);
            EXPECT_LE(b.maxX(), c.strip.width);
        }
    }
}

TEST(AttachStripGrid, OnlyTheAddTileIsCentredAndTheSecondRowStartsAtTheMargin) {
    const AttachStripGrid none = attachStripGrid(0, {320, 221}, false, false);
    EXPECT_DOUBLE_EQ(none.tile(0).x(), ((320 - 20) - 90) * 0.5 + 10);
    EXPECT_DOUBLE_EQ(none.rowGap, 10);  // (221 - 200) / 2 = 10.5, cut to 10
    // Three attachments in portrait: the add tile opens the second row, at the left margin.
    const AttachStripGrid three = attachStripGrid(3, {320, 221}, false, false);
    EXPECT_EQ(three.tile(3), (ui::Rect{10, 10 + 90 + 10, 90, 90}));
    EXPECT_EQ(three.tile(1), (ui::Rect{10 + 15 + 90, 10, 90, 90}));
}

}  // namespace
