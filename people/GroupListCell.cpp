#include "people/GroupListCell.h"

#include <algorithm>

#include "SDK/model/TamorUser.h"
#include "people/ContactsListCell.h"
#include "people/PersonRow.h"
#include "platform/ui/TextRendering.h"
#include "views/AvatarURL.h"

std::shared_ptr<GroupListCell> GroupListCell::create() { return std::make_shared<GroupListCell>(); }

GroupListCell::GroupListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 320, kRowHeight});
    contentView()->setFrame(bounds());
    background = std::make_shared<ui::View>(bounds());
    background->setBackgroundColor(gfx::Color::clear());
    background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    contentView()->addSubview(background);
    avatarImage = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 40, 40});
    avatarImage->setCornerRadius(4);
    nameLabel = std::make_shared<ui::Label>(ui::Rect{54, 15, 200, 21});
    nameLabel->setFont(gfx::Font::boldSystemFont(17));
    nameLabel->setTextColor(gfx::Color::black());
    nameLabel->setHighlightedTextColor(gfx::Color::white());
    nameLabel->setBackgroundColor(gfx::Color::clear());
    nameLabel->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    onlineImage = std::make_shared<ui::ImageView>(ui::Rect{0, 21, 7, 10});
    onlineImage->setHidden(true);
    contentView()->addSubview(avatarImage);
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(onlineImage);
}

void GroupListCell::prepare(double lineX, double lineWidth) {
    textLabel()->setText("1");
    textLabel()->setHidden(true);
    auto line = std::make_shared<ui::View>(ui::Rect{lineX, 51, lineWidth, 1});
    line->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    contentView()->addSubview(line);
    auto white = std::make_shared<ui::View>();
    white->setBackgroundColor(gfx::Color::white());
    setBackgroundView(white);
    contentView()->setBackgroundColor(gfx::Color::white());
}

void GroupListCell::setName(const std::string& name) {
    nameLabel->setText(name);
    const double w = std::min(ui::text::lineWidth(name, nameLabel->font()), 186.0);
    onlineImage->setFrame({nameLabel->frame().x() + w + 3, 21, 7, 10});
}

void GroupListCell::showUser(const TamorUser& user, bool forceOnline) {
    setName(person_row::fullName(user));
    person_row::showOnlineMark(*onlineImage, user, forceOnline);
    person_row::showAvatar(avatarImage, avatar_url::forScreen(user));
    avatarImage->setHighlightedImage(gfx::Image());
}

void GroupListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = ContactsListCell::rowWidth();
    ui::Rect content = contentView()->frame();
    content.size.width = W;
    contentView()->setFrame(content);
    ui::Rect name = nameLabel->frame();
    name.size.width = std::min(ui::text::lineWidth(nameLabel->text(), nameLabel->font()), W - 66);
    nameLabel->setFrame(name);
    onlineImage->setFrame({name.x() + name.width() + 3, 21, 7, 10});
}
