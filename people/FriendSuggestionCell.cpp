#include "people/FriendSuggestionCell.h"

#include "people/ContactsListCell.h"
#include "people/PeoplePalette.h"
#include "platform/ui/TextRendering.h"

FriendSuggestionCell::FriendSuggestionCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 320, 54});
    contentView()->setFrame(bounds());
    avatarImage = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 42, 42});
    avatarImage->setCornerRadius(4);
    for (auto* l : {&firstNameLabel, &secondNameLabel}) {
        *l = std::make_shared<ui::Label>(ui::Rect{54, 17, 100, 21});
        (*l)->setBackgroundColor(gfx::Color::clear());
        (*l)->setHighlightedTextColor(gfx::Color::white());
        (*l)->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    }
    firstNameLabel->setFont(gfx::Font::systemFont(17));
    secondNameLabel->setFont(gfx::Font::boldSystemFont(17));
    addButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    addButton->setFrame({0, 12, 36, 30});
    addButton->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    if (auto icon = people_palette::named("request_add"); !icon.isNull()) {
        addButton->setImageForState(icon, ui::ControlStateNormal);
    } else {
        addButton->setBackgroundColor(people_palette::kHeaderButton);
        addButton->setCornerRadius(5);
        addButton->setTitleForState("+", ui::ControlStateNormal);
        addButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
        addButton->titleLabel().setFont(gfx::Font::boldSystemFont(20));
    }
    contentView()->addSubview(avatarImage);
    contentView()->addSubview(firstNameLabel);
    contentView()->addSubview(secondNameLabel);
    contentView()->addSubview(addButton);
}

void FriendSuggestionCell::setFirstNameAndSecondName(const std::string& first, const std::string& second) {
    firstNameLabel->setText(first);
    secondNameLabel->setText(second);
    const double w = ui::text::lineWidth(first, firstNameLabel->font());
    const double W = contentView()->frame().width();
    firstNameLabel->setFrame({54, 17, w, 21});
    secondNameLabel->setFrame({w + 58, 17, W - 50 - (w + 58), 21});
}

void FriendSuggestionCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    ui::Rect content = contentView()->frame();
    content.size.width = ContactsListCell::rowWidth();
    contentView()->setFrame(content);
    addButton->setFrame({content.width() - 44, 12, 36, 30});
}
