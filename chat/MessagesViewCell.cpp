#include "chat/MessagesViewCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextRendering.h"
#include "views/RowLabel.h"
#include "views/TimeFormatters.h"

namespace {

constexpr double kWidth = 320;
constexpr double kMessageMaxHeight = 42;
const gfx::Color kReadSeparator = gfx::Color::rgb255(224, 224, 224);
const gfx::Color kUnreadSeparator = gfx::Color::rgb255(209, 218, 227);
const gfx::Color kUnreadBackground = gfx::Color::rgb255(235, 240, 245);

std::shared_ptr<ui::ImageView> makeImageView(const ui::Rect& frame, const std::string& image = {}) {
    auto view = std::make_shared<ui::ImageView>(frame);
    if (!image.empty()) view->setImage(gfx::Image::named(image));
    return view;
}

using row_label::makeLabel;

}  // namespace

std::shared_ptr<MessagesViewCell> MessagesViewCell::create() {
    auto cell = std::make_shared<MessagesViewCell>();
    cell->loadContent();
    cell->awakeFromNib();
    return cell;
}

MessagesViewCell::MessagesViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

// The row's look: avatars on the left, name and time on the first line, the message below.
void MessagesViewCell::loadContent() {
    setFrame({0, 0, kWidth, kRowHeight});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);

    background = std::make_shared<ui::View>(bounds());
    background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    background->setBackgroundColor(gfx::Color::white());

    avatar1Image = makeImageView({9, 9, 50, 50}, "AvatarLoading_4");
    avatar2Image = makeImageView({35, 9, 24, 24});
    avatar3Image = makeImageView({9, 35, 24, 24});
    avatar4Image = makeImageView({35, 35, 24, 24});
    for (auto* v : {&avatar2Image, &avatar3Image, &avatar4Image}) (*v)->setHidden(true);

    myMessageBackground = makeImageView({100, 31, kWidth - 109, 28});
    myMessageBackground->setHidden(true);
    avatarMyImage = makeImageView({68, 31, 28, 28}, "AvatarLoading_4");
    avatarMyImage->setHidden(true);

    nameLabel = makeLabel({68, 6, 160, 21}, gfx::Font::boldSystemFont(16), gfx::Color::rgb255(43, 58, 82));
    timeLabel = makeLabel({kWidth - 9 - 80, 8, 80, 17}, gfx::Font::systemFont(13), gfx::Color::rgb255(120, 142, 170));
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    timeLabel->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    messageLabel = makeLabel({68, 26, kWidth - 89, kMessageMaxHeight}, gfx::Font::systemFont(14), gfx::Color::rgb255(94, 94, 94));
    messageLabel->setNumberOfLines(2);
    messageLabel->setLineBreakMode(ui::LineBreakMode::TailTruncation);

    onlineImage = makeImageView({0, 12, 7, 10}, "Online");
    onlineImage->setHighlightedImage(gfx::Image::named("Online_selected"));
    onlineImage->setHidden(true);
    groupImage = makeImageView({68, 9, 15, 15}, "DialogChatMark");
    groupImage->setHidden(true);

    sepView = std::make_shared<ui::View>(ui::Rect{0, kRowHeight - 1, kWidth, 1});
    sepView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    sepView->setBackgroundColor(kReadSeparator);

    auto content = contentView();
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{background, avatar1Image, avatar2Image, avatar3Image,
                                                          avatar4Image, myMessageBackground, avatarMyImage, nameLabel,
                                                          timeLabel, messageLabel, onlineImage, groupImage, sepView})
        content->addSubview(v);
}

void MessagesViewCell::awakeFromNib() {
    myMessageBackground->setImage(gfx::Image::named("UnreadRoundBackground").stretchable(4, 4));
    myMessageBackground->setHighlightedImage(gfx::Image::named("blank"));
}

void MessagesViewCell::setName(const std::string& name) {
    nameLabel->setText(name);
    setNeedsLayout();
}

void MessagesViewCell::setIsOut(bool isOut) {
    isOut_ = isOut;
    avatarMyImage->setHidden(!isOut);
    myMessageBackground->setHidden(!isOut);
    messageLabel->setNumberOfLines(isOut ? 1 : 2);
    setNeedsLayout();
}

void MessagesViewCell::setCellStyle(int style) {
    if (style == CellStyleChat) {
        groupImage->setHidden(false);
        nameLabel->setFrame({87, 6, 160, 21});
    } else if (style == CellStyleDialog) {
        groupImage->setHidden(true);
        nameLabel->setFrame({68, 6, 160, 21});
    }
    setNeedsLayout();
}

void MessagesViewCell::setMessageStyle(int style) {
    if (style == MessageStyleText) messageLabel->setTextColor(gfx::Color::rgb255(94, 94, 94));
    if (style == MessageStyleAttachment) messageLabel->setTextColor(gfx::Color::rgb255(67, 91, 122));
}

std::string MessagesViewCell::timeText(double t, double now) {
    auto calendar = TimeFormatters::currentCalendar();
    const core::DateComponents when = calendar->components(t);
    const core::DateComponents today = calendar->components(now);
    // Only a day of this month reads as "Yesterday": the last day of the month before is shown
    // by its date.
    if (when.year == today.year && when.month == today.month) {
        if (today.day - 1 == when.day) return core::Strings::localized("Yesterday");
        if (today.day == when.day) {
            char text[16];
            std::snprintf(text, sizeof text, "%d:%02d", when.hour, when.minute);
            return text;
        }
    }
    return TimeFormatters::format(t, when.year == today.year ? "d MMM" : "dd.MM.yy");
}

void MessagesViewCell::setTime(double t) {
    timeLabel->setText(timeText(t, core::Clock::now()));
    setNeedsLayout();
}

void MessagesViewCell::setUnreadedAndPrevUnread(bool unread, bool nextUnread) {
    gfx::Color fill = gfx::Color::white();
    gfx::Color separator = kReadSeparator;
    if (isOut_) {
        myMessageBackground->setHidden(!unread);
    } else if (unread) {
        fill = kUnreadBackground;
        separator = kUnreadSeparator;
    } else if (nextUnread) {
        separator = kUnreadSeparator;
    }
    setBackgroundColor(fill);
    contentView()->setBackgroundColor(fill);
    if (backgroundView()) backgroundView()->setBackgroundColor(fill);
    background->setBackgroundColor(fill);
    sepView->setBackgroundColor(separator);
}

double MessagesViewCell::rowWidth() const {
    if (core::Device::isTablet()) return 480;
    if (core::isLandscape(ui::Application::sharedApplication().statusBarOrientation()))
        return ui::Screen::mainScreen().bounds().height();
    return kWidth;
}

void MessagesViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = rowWidth();
    ui::Rect content = contentView()->frame();
    contentView()->setFrame({content.origin.x, content.origin.y, w, content.height()});

    if (isOut_) {
        messageLabel->setFrame({104, 34, w - 117, 21});
        myMessageBackground->setFrame({100, 31, w - 109, 28});
    } else {
        // Measured as the label breaks its lines, so that the height holds every line it draws.
        const double h = messageLabel->sizeThatFits({w - 89, kMessageMaxHeight}).height;
        messageLabel->setFrame({68, 26, w - 89, std::min(h, kMessageMaxHeight)});
    }

    ui::Rect name = nameLabel->frame();
    const double timeWidth = std::ceil(ui::text::lineWidth(timeLabel->text(), timeLabel->font()));
    const double nameWidth = std::ceil(ui::text::lineWidth(nameLabel->text(), nameLabel->font()));
    name.size.width = std::max(0.0, std::min(nameWidth, w - 9 - timeWidth - 11 - name.origin.x));
    nameLabel->setFrame(name);
    onlineImage->setFrame({name.origin.x + name.width() + 3, 12, 7, 10});
}
