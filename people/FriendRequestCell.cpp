#include "people/FriendRequestCell.h"

#include "people/ContactsListCell.h"
#include "people/PeoplePalette.h"
#include "platform/core/Strings.h"
#include "platform/ui/TextRendering.h"

namespace {

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const gfx::Font& font, gfx::Color color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setHighlightedTextColor(gfx::Color::white());
    l->setBackgroundColor(gfx::Color::clear());
    l->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    return l;
}

// The button on its artwork, or on a plain colour where the resources hold none.
std::shared_ptr<ui::Button> button(const char* titleKey, const char* image, const char* pressed, gfx::Color fill,
                                   gfx::Color text) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame({0, 0, 100, 30});
    if (auto art = people_palette::named(image); !art.isNull()) {
        b->setBackgroundImageForState(art.stretchable(14, 14), ui::ControlStateNormal);
        if (auto down = people_palette::named(pressed); !down.isNull())
            b->setBackgroundImageForState(down.stretchable(14, 14), ui::ControlStateHighlighted);
    } else {
        b->setBackgroundColor(fill);
        b->setCornerRadius(5);
    }
    b->setTitleForState(core::Strings::localized(titleKey), ui::ControlStateNormal);
    b->setTitleColorForState(text, ui::ControlStateNormal);
    b->titleLabel().setFont(gfx::Font::boldSystemFont(13));
    return b;
}

}  // namespace

FriendRequestCell::FriendRequestCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 320, 70});
    contentView()->setFrame(bounds());
    avatarImage = std::make_shared<ui::ImageView>(ui::Rect{7, 7, 50, 50});
    avatarImage->setCornerRadius(4);
    firstNameLabel = label({64, 6, 100, 21}, gfx::Font::systemFont(17), gfx::Color::black());
    secondNameLabel = label({168, 6, 100, 21}, gfx::Font::boldSystemFont(17), gfx::Color::black());
    cityLabel = label({64, 27, 240, 18}, gfx::Font::systemFont(13), gfx::Color::gray(0.45));
    messageLabel = label({64, 27, 240, 18}, gfx::Font("Helvetica", 13), gfx::Color::gray(0.2));
    messageLabel->setNumberOfLines(0);
    messageLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    mutualLabel = label({64, 27, 240, 18}, gfx::Font::systemFont(13), gfx::Color::gray(0.45));
    for (int k = 0; k < 4; ++k) {
        mutualAvatars[static_cast<size_t>(k)] = std::make_shared<ui::ImageView>(ui::Rect{64.0 + k * 36, 47, 30, 30});
        mutualAvatars[static_cast<size_t>(k)]->setCornerRadius(3);
        mutualAvatars[static_cast<size_t>(k)]->setUserInteractionEnabled(true);
        mutualAvatars[static_cast<size_t>(k)]->setHidden(true);
    }
    addButton = button("RequestAdd", "request_accept", "request_accept_pressed", gfx::Color::rgb255(86, 130, 188),
                       gfx::Color::white());
    declineButton = button("RequestHide", "requestw_accept", "requestw_accept_pressed", gfx::Color::rgb255(226, 231, 237),
                           gfx::Color::rgb255(60, 80, 110));
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{avatarImage, firstNameLabel, secondNameLabel,
                                                                          cityLabel, messageLabel, mutualLabel, addButton,
                                                                          declineButton})
        contentView()->addSubview(v);
    for (const auto& a : mutualAvatars) contentView()->addSubview(a);
}

void FriendRequestCell::setFirstNameAndSecondName(const std::string& first, const std::string& second) {
    firstNameLabel->setText(first);
    secondNameLabel->setText(second);
    const double w = ui::text::lineWidth(first, firstNameLabel->font());
    const double W = contentView()->frame().width();
    firstNameLabel->setFrame({64, 6, w, 21});
    secondNameLabel->setFrame({w + 68, 6, W - 66 - (w + 68), 21});
}

void FriendRequestCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    ui::Rect content = contentView()->frame();
    content.size.width = ContactsListCell::rowWidth();
    contentView()->setFrame(content);
    const double w = firstNameLabel->frame().width();
    secondNameLabel->setFrame({w + 68, 6, content.width() - (w + 68), 21});
    // The buttons sit under everything else, at the bottom of the row.
    const double y = content.height() - 38;
    addButton->setFrame({64, y, 110, 30});
    declineButton->setFrame({182, y, 110, 30});
}
