#include <gtest/gtest.h>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "tests/support/SnapshotReference.h"

// A paragraph with a mention, a detected address and a phone number, drawn at the portrait
// width on white, must match the stored reference. Set TAMOR_UPDATE_SNAPSHOTS=1 to write a new
// reference into the source tree (and look at it before committing it).
TEST(Snapshot, ParagraphWithLinksMatchesTheReference) {
    std::string text =
        "Ann, посмотри фото на tamor.ru/photo-5_100 😀 и позвони мне: 89001234567. "
        "Встреча в 18:00 у входа, a long word follows: Donaudampfschifffahrtsgesellschaft.";
    FastAttributedStringCustomLink mention{.url = "id5", .range = {0, 3}};
    auto s = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(text, gfx::Font("Helvetica", 16), {mention});
    ASSERT_TRUE(s);
    auto size = UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        s, 220, 300, false);

    gfx::Context ctx({240, size.portraitSize.height + 20}, 2);
    ctx.setFillColor(gfx::Color::white());
    ctx.fillRect({0, 0, ctx.size().width, ctx.size().height});
    gfx::TextLayout layout(s->attrString, 220);
    layout.draw(ctx, {10, 10, 220, s->drawSizePortrait.height});
    gfx::Image image = ctx.makeImage();

    testsupport::expectMatchesReference(image, "tests/SDK/text/data/paragraph.png");
}
