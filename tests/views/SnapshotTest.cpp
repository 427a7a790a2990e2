#include <gtest/gtest.h>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "views/UIFastLabel.h"
#include "tests/support/SnapshotReference.h"

// A small screen (a label, a button, an image and a rich-text label with links) rendered at
// scale 2 must match the stored reference.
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
        {FastAttributedStringCustomLink{.url = "id5", .range = {0, 3}}});
    UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        text, 220, 300, false);
    auto rich = std::make_shared<UIFastLabel>(ui::Rect{10, 100, 220, text->drawSizePortrait.height});
    rich->setAttrString(text);
    root->addSubview(rich);

    testsupport::expectMatchesReference(ui::snapshotImage(*root, 2), "tests/views/data/small-tree.png");
}
