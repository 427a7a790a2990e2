#include "people/FriendBirthdayCell.h"

#include "people/ContactsListCell.h"
#include "platform/ui/TextRendering.h"

FriendBirthdayCell::FriendBirthdayCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 320, 54});
    contentView()->setFrame(bounds());
    avatarImage = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 42, 42});
    avatarImage->setCornerRadius(4);
    for (auto* l : {&firstNameLabel, &secondNameLabel, &birthdayLabel}) {
        *l = std::make_shared<ui::Label>(ui::Rect{54, 6, 100, 21});
        (*l)->setBackgroundColor(gfx::Color::clear());
        (*l)->setHighlightedTextColor(gfx::Color::white());
        (*l)->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    }
    firstNameLabel->setFont(gfx::Font::systemFont(17));
    secondNameLabel->setFont(gfx::Font::boldSystemFont(17));
    birthdayLabel->setFont(gfx::Font::systemFont(13));
    birthdayLabel->setTextColor(gfx::Color::gray(0.45));
    birthdayLabel->setFrame({54, 28, 250, 18});
    birthdayLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{avatarImage, firstNameLabel, secondNameLabel,
                                                                          birthdayLabel})
        contentView()->addSubview(v);
}

void FriendBirthdayCell::setFirstNameAndSecondName(const std::string& first, const std::string& second) {
    firstNameLabel->setText(first);
    secondNameLabel->setText(second);
    const double w = ui::text::lineWidth(first, firstNameLabel->font());
    firstNameLabel->setFrame({54, 6, w, 21});
    const double x = 54 + w + 4;
    secondNameLabel->setFrame({x, 6, contentView()->frame().width() - 50 - x, 21});
}

void FriendBirthdayCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    ui::Rect content = contentView()->frame();
    content.size.width = ContactsListCell::rowWidth();
    contentView()->setFrame(content);
    const double x = firstNameLabel->frame().width() + 58;
    secondNameLabel->setFrame({x, 6, content.width() - x, 21});
    birthdayLabel->setFrame({54, 28, content.width() - 62, 18});
}
