#include "news/CommentsNameViewCell.h"

#include <algorithm>

#include "news/CommentsCellSupport.h"
#include "platform/core/Strings.h"
#include "views/TimeFormatters.h"

namespace {

const gfx::Color kNameColor = gfx::Color::rgb255(43, 88, 122);
const gfx::Color kTimeColor = gfx::Color::rgb255(128, 128, 128);

}  // namespace

std::shared_ptr<CommentsNameViewCell> CommentsNameViewCell::create() {
    auto cell = std::make_shared<CommentsNameViewCell>();
    cell->loadContent();
    return cell;
}

CommentsNameViewCell::CommentsNameViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void CommentsNameViewCell::loadContent() {
    using namespace commentcells;
    setFrame({0, 0, 320, kHeight});
    contentView()->setFrame(bounds());
    avatar1Image = makeImageView({9, 6, 46, 46}, "AvatarLoading_4");
    nameLabel = makeLabel({66, 10, 200, 20}, gfx::Font::boldSystemFont(15), kNameColor);
    timeLabel = makeLabel({66, 31, 230, 18}, gfx::Font::systemFont(13), kTimeColor);
    timeLabel->setShadowColor(gfx::Color::white());
    timeLabel->setShadowOffset({0, 1});
    onlineImage = makeImageView({0, 16, 7, 10});
    onlineImage->setHidden(true);
    arrowImage = makeImageView({0, 22, 9, 13}, "Arrow");
    arrowImage->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{avatar1Image, nameLabel, timeLabel, onlineImage, arrowImage})
        contentView()->addSubview(v);
}

void CommentsNameViewCell::placeOnlineMark(double maxWidth) {
    const double w = std::min(maxWidth, commentcells::textWidth(nameLabel->text(), nameLabel->font()));
    ui::Rect f = nameLabel->frame();
    f.size.width = w;
    nameLabel->setFrame(f);
    onlineImage->setFrame({f.origin.x + w + 3, 16, 7, 10});
}

void CommentsNameViewCell::setName(const std::string& name) {
    nameLabel->setText(name);
    placeOnlineMark(250);
}

void CommentsNameViewCell::setOnline(bool online) { onlineImage->setHidden(!online); }

void CommentsNameViewCell::setDate(double date) {
    if (static_cast<long long>(date) == 0) {
        timeLabel->setHidden(true);
        return;
    }
    timeLabel->setHidden(false);
    // One formatter for every author row, its pattern read once.
    static const std::string pattern = core::Strings::localized("WallTimeFormatFull");
    timeLabel->setText(TimeFormatters::format(date, pattern));
}

void CommentsNameViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = commentcells::rowWidth();
    ui::Rect c = contentView()->frame();
    c.size.width = w;
    contentView()->setFrame(c);
    arrowImage->setFrame({w - 18, 22, 9, 13});
    placeOnlineMark(w - 84);
}

void CommentsNameViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlightedAnimated(highlighted, animated);
    timeLabel->setShadowOffset(highlighted || isSelected() ? ui::Size{0, 0} : ui::Size{0, 1});
}

void CommentsNameViewCell::setSelectedAnimated(bool selected, bool animated) {
    ui::TableViewCell::setSelectedAnimated(selected, animated);
    timeLabel->setShadowOffset(selected || isHighlighted() ? ui::Size{0, 0} : ui::Size{0, 1});
}
