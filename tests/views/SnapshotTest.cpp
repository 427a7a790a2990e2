#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "views/UIFastLabel.h"

// A small screen (a label, a button, an image and a rich-text label with links) rendered at
// scale 2 must match the stored reference. Set TAMOR_UPDATE_SNAPSHOTS=1 to write a new
// reference into the source tree (and look at it before committing it).
TEST(ViewSnapshot, SmallTreeMatchesTheReference) {
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 240, 200});
    root->setBackgroundColor(gfx::Color::white());

    auto title = std::make_shared<ui::Label>(ui::Rect{10, 8, 220, 22});
    title->setText("Ann Petrova, online");
    title->setFont(gfx::Font::boldSystemFont(16));
    title->setShadowColor(gfx::Color::gray(0.8));
    root->addSubview(title);

    auto avatar = std::make_shared<ui::ImageView>(ui::Rect{10, 40, 50, 50});
    avatar->setImage(gfx::Image::placeholder({40, 30}));
    avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatar->setClipsToBounds(true);
    avatar->setCornerRadius(6);
    root->addSubview(avatar);

    auto button = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    button->setFrame({80, 48, 140, 34});
    button->setTitleForState("Send message", ui::ControlStateNormal);
    root->addSubview(button);

    auto text = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(
        "Ann: see tamor.ru/photo-5_100 or call 89001234567 tonight.", gfx::Font("Helvetica", 14),
        {{"id5", {0, 3}, 32, ""}});
    UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        text, 220, 300, false);
    auto rich = std::make_shared<UIFastLabel>(ui::Rect{10, 100, 220, text->drawSizePortrait.height});
    rich->setAttrString(text);
    root->addSubview(rich);

    gfx::Image image = ui::snapshotImage(*root, 2);
    std::filesystem::path source = std::getenv("TAMOR_SOURCE_DIR") ? std::getenv("TAMOR_SOURCE_DIR") : TAMOR_SOURCE_DIR_FALLBACK;
    std::filesystem::path reference = source / "tests/views/data/small-tree.png";
    if (const char* out = std::getenv("TAMOR_BINARY_DIR")) {
        std::filesystem::create_directories(std::filesystem::path(out) / "snapshots");
        image.writePNG((std::filesystem::path(out) / "snapshots/small-tree.png").string());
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
