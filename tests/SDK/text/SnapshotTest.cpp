#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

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

    std::filesystem::path source = std::getenv("TAMOR_SOURCE_DIR") ? std::getenv("TAMOR_SOURCE_DIR") : TAMOR_SOURCE_DIR_FALLBACK;
    std::filesystem::path reference = source / "tests/SDK/text/data/paragraph.png";
    if (const char* out = std::getenv("TAMOR_BINARY_DIR")) {
        std::filesystem::create_directories(std::filesystem::path(out) / "snapshots");
        image.writePNG((std::filesystem::path(out) / "snapshots/paragraph.png").string());
    }
    if (const char* update = std::getenv("TAMOR_UPDATE_SNAPSHOTS"); update && std::string(update) == "1") {
        ASSERT_TRUE(image.writePNG(reference.string()));
        GTEST_SKIP() << "reference written to " << reference;
    }
    std::string error;
    auto expected = gfx::Image::fromFile(reference.string(), &error);
    ASSERT_TRUE(expected) << error;
    EXPECT_EQ(expected->pixelWidth(), image.pixelWidth());
    EXPECT_EQ(expected->pixelHeight(), image.pixelHeight());
    EXPECT_LT(image.differenceFrom(*expected), 0.002);
}
