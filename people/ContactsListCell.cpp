#include "people/ContactsListCell.h"

#include <cmath>

#include "platform/core/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextRendering.h"

std::shared_ptr<ContactsListCell> ContactsListCell::create() { return std::make_shared<ContactsListCell>(); }

ContactsListCell::ContactsListCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 320, kRowHeight});
    contentView()->setFrame(bounds());
    background = std::make_shared<ui::View>(bounds());
    background->setBackgroundColor(gfx::Color::white());
    background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    contentView()->addSubview(background);

    checkMarkImage = std::make_shared<ui::ImageView>(ui::Rect{-38, 12, 30, 30});
    checkMarkImage->setHidden(true);
    avatarImage = std::make_shared<ui::ImageView>(ui::Rect{7, 7, 40, 40});
    avatarImage->setCornerRadius(4);
    auto label = [](const gfx::Font& font) {
        auto l = std::make_shared<ui::Label>(ui::Rect{54, 16, 100, 21});
        l->setFont(font);
        l->setTextColor(gfx::Color::black());
        l->setHighlightedTextColor(gfx::Color::white());
        l->setBackgroundColor(gfx::Color::clear());
        l->setLineBreakMode(ui::LineBreakMode::TailTruncation);
        return l;
    };
    firstNameLabel = label(gfx::Font::systemFont(17));
    secondNameLabel = label(gfx::Font::boldSystemFont(17));
    onlineImage = std::make_shared<ui::ImageView>(ui::Rect{274, 23, 7, 10});
    onlineImage->setHidden(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{checkMarkImage, avatarImage, firstNameLabel,
                                                                          secondNameLabel, onlineImage})
        contentView()->addSubview(v);
}

double ContactsListCell::rowWidth() {
    if (core::Device::isTablet()) return 480;
    if (core::isLandscape(ui::Application::sharedApplication().statusBarOrientation()))
        return ui::Screen::mainScreen().bounds().height();
    return 320;
}

void ContactsListCell::setFirstNameAndSecondNameWithIndex(const std::string& first, const std::string& second,
                                                          bool index) {
    firstNameLabel->setText(first);
    secondNameLabel->setText(second);
    withIndex = index;
    const double w = std::ceil(ui::text::lineWidth(first, firstNameLabel->font()));
    const double width = contentView()->frame().width();
    firstNameLabel->setFrame({54, 16, w, 21});
    secondNameLabel->setFrame({w + 58, 16, width - 50 - (w + 58), 21});
}

void ContactsListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = rowWidth();
    ui::Rect content = contentView()->frame();
    content.size.width = W;
    contentView()->setFrame(content);
    background->setFrame(contentView()->bounds());
    onlineImage->setFrame({withIndex ? W - 46 : W - 26, 23, 7, 10});
    const double w = firstNameLabel->frame().width();
    const double shift = checkMarkImage->isHidden() ? 0 : 50;
    checkMarkImage->setFrame(checkMarkImage->isHidden() ? ui::Rect{-38, 12, 30, 30} : ui::Rect{12, 12, 30, 30});
    avatarImage->setFrame({7 + shift, 7, 40, 40});
    firstNameLabel->setFrame({54 + shift, 16, w, 21});
    secondNameLabel->setFrame({w + 58 + shift, 16, W - 50 - (w + 58 + shift), 21});
}
