#include <gtest/gtest.h>

#include "platform/ui/TextRendering.h"
#include "views/UIButtonCustom.h"
#include "views/UIButtonHL.h"

TEST(UIButtonHL, HighlightAndSelectionReachTaggedLabelsOnly) {
    auto button = std::make_shared<UIButtonHL>();
    auto tagged = std::make_shared<ui::Label>();
    tagged->setTag(3);
    auto untagged = std::make_shared<ui::Label>();
    auto taggedView = std::make_shared<ui::View>();
    taggedView->setTag(4);
    button->addSubview(tagged);
    button->addSubview(untagged);
    button->addSubview(taggedView);

    using Setter = void (UIButtonHL::*)(bool);
    for (Setter set : {static_cast<Setter>(&UIButtonHL::setHighlighted), static_cast<Setter>(&UIButtonHL::setSelected)}) {
        ((*button).*set)(true);
        EXPECT_TRUE(button->state() != ui::ControlStateNormal);
        EXPECT_TRUE(tagged->isHighlighted());
        EXPECT_FALSE(untagged->isHighlighted());
        ((*button).*set)(false);
        EXPECT_EQ(button->state(), ui::ControlStateNormal);
        EXPECT_FALSE(tagged->isHighlighted());
    }
}

TEST(UpdateSizeForTitle, WidthIsTitlePlusPaddingUpTo140) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->titleLabel().setFont(gfx::Font("Helvetica-Bold", 12));
    button->setFrame({7, 9, 50, 44});
    const gfx::Font& font = button->titleLabel().font();

    button->setTitleForState("Done", ui::ControlStateNormal);
    button->setTitleForState("A much longer highlighted title", ui::ControlStateHighlighted);
    double shortWidth = std::ceil(ui::text::lineWidth("Done", font));
    updateSizeForTitle(*button, true);
    EXPECT_EQ(button->frame(), (ui::Rect{7, 9, shortWidth + 16, 30}));
    updateSizeForTitle(*button, false);
    EXPECT_EQ(button->frame(), (ui::Rect{7, 9, shortWidth + 20, 30}));

    // A title between 124 and 140 wide reaches the cap with either padding.
    std::string title = "Settings";
    while (std::ceil(ui::text::lineWidth(title, font)) < 124) title += "s";
    ASSERT_LE(std::ceil(ui::text::lineWidth(title, font)), 140);
    button->setTitleForState(title, ui::ControlStateNormal);
    for (bool narrow : {true, false}) {
        updateSizeForTitle(*button, narrow);
        EXPECT_EQ(button->frame(), (ui::Rect{7, 9, 140, 30})) << narrow;
    }
}
