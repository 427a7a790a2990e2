#include "walls/GroupsViewCell.h"

#include "SDK/model/TamorGroup.h"
#include "people/PersonRow.h"
#include "platform/core/Device.h"
#include "platform/ui/Screen.h"

std::shared_ptr<GroupsViewCell> GroupsViewCell::create() { return std::make_shared<GroupsViewCell>(); }

GroupsViewCell::GroupsViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    background = std::make_shared<ui::View>();
    background->setBackgroundColor(gfx::Color::white());
    setBackgroundView(background);
    contentView()->setBackgroundColor(gfx::Color::white());
    avatarImage = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 40, 40});
    nameLabel = std::make_shared<ui::Label>(ui::Rect{56, 15, 250, 21});
    nameLabel->setFont(gfx::Font::boldSystemFont(16));
    nameLabel->setBackgroundColor(gfx::Color::clear());
    nameLabel->setHighlightedTextColor(gfx::Color::white());
    nameLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    contentView()->addSubview(avatarImage);
    contentView()->addSubview(nameLabel);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 51, 568, 1});
    line->setBackgroundColor(gfx::Color::gray(224.0 / 255));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    contentView()->addSubview(line);
}

std::string GroupsViewCell::avatarUrl(const TamorGroup& group) {
    return (ui::Screen::mainScreen().scale() == 2 ? group.photo_medium : group.photo).toString();
}

void GroupsViewCell::showGroup(const TamorGroup& group) {
    person_row::showAvatar(avatarImage, avatarUrl(group));
    nameLabel->setText(group.name.toString());
}

void GroupsViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const bool landscape = core::isLandscape(core::Device::orientation());
    const double width = core::Device::isTablet() ? 480 : landscape ? ui::Screen::mainScreen().bounds().height() : 320;
    ui::Rect f = contentView()->frame();
    f.size.width = width;
    contentView()->setFrame(f);
    nameLabel->setFrame({56, 15, width - 66, 21});
}
