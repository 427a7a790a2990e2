#include "walls/TopicViewCell.h"

#include "platform/ui/TextRendering.h"

std::shared_ptr<TopicViewCell> TopicViewCell::create() { return std::make_shared<TopicViewCell>(); }

TopicViewCell::TopicViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    contentView()->setBackgroundColor(gfx::Color::white());
    avatarImage = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 32, 32});
    auto label = [this](const ui::Rect& frame, const gfx::Font& font, const gfx::Color& color) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setFont(font);
        l->setTextColor(color);
        l->setHighlightedTextColor(gfx::Color::white());
        l->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(l);
        return l;
    };
    contentView()->addSubview(avatarImage);
    const gfx::Color name = gfx::Color::rgb255(43, 88, 122);
    firstNameLabel = label({45, 4, 100, 21}, gfx::Font::boldSystemFont(14), name);
    secondNameLabel = label({149, 4, 150, 21}, gfx::Font::boldSystemFont(14), name);
    messageLabel = label({45, 24, 265, 18}, gfx::Font::systemFont(14), gfx::Color::gray(0.2));
    messageLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    dateLabel = label({45, 42, 265, 18}, gfx::Font::systemFont(12), gfx::Color::gray(0.55));
    dateLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
}

void TopicViewCell::setFirstNameAndSecondName(const std::string& first, const std::string& second) {
    firstNameLabel->setText(first);
    secondNameLabel->setText(second);
    const double w = first.empty() ? 0 : ui::text::lineWidth(first, firstNameLabel->font());
    const double g = w != 0 ? 4 : 0;
    const double W = contentView()->bounds().width();
    firstNameLabel->setFrame({45, 4, w, 21});
    secondNameLabel->setFrame({45 + w + g, 4, W - 50 - (w + 49), 21});
}
