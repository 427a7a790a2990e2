#include "walls/WallAuthorCell.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Device.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextRendering.h"
#include "views/RowLabel.h"
#include "walls/WallPalette.h"

using row_label::makeLabel;

WallAuthorCell::WallAuthorCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

double WallAuthorCell::contentWidth() {
    if (core::Device::isTablet()) return 480;
    if (core::isLandscape(ui::Application::sharedApplication().statusBarOrientation()))
        return ui::Screen::mainScreen().bounds().height();
    return 320;
}

double WallAuthorCell::measuredWidth(const std::string& text, const gfx::Font& font, double limit) {
    return std::min(limit, std::ceil(ui::text::lineWidth(text, font)));
}

std::shared_ptr<ui::ImageView> WallAuthorCell::makeIcon(const ui::Rect& frame, const std::string& name) {
    auto view = std::make_shared<ui::ImageView>(frame);
    gfx::Image image = wall_palette::named(name);
    if (image.isNull()) {
        // Without the picture the counter still reads as a small mark before its number.
        view->setBackgroundColor(wall_palette::kCounter);
        view->setCornerRadius(3);
    } else {
        view->setImage(image);
    }
    return view;
}

void WallAuthorCell::loadAuthorViews(double height, double nameSize, double timeWidth, double timeRise) {
    setFrame({0, 0, 320, height});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);

    background = std::make_shared<ui::View>(bounds());
    background->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    background->setBackgroundColor(gfx::Color::white());

    avatar1Image = std::make_shared<ui::ImageView>(ui::Rect{9, 9, 40, 40});
    avatar1Image->setImage(gfx::Image::named("AvatarLoading_4"));
    avatar1Image->setUserInteractionEnabled(true);
    nameLabel = makeLabel({57, 6, 200, 18}, gfx::Font::boldSystemFont(nameSize), wall_palette::kName);
    onlineImage = std::make_shared<ui::ImageView>(ui::Rect{0, 12, 7, 10});
    onlineImage->setImage(gfx::Image::named("Online"));
    onlineImage->setHidden(true);
    timeLabel = makeLabel({57, height - timeRise, timeWidth, 21}, gfx::Font::systemFont(12), wall_palette::kTime);
    timeLabel->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);

    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{background, avatar1Image, nameLabel, onlineImage, timeLabel})
        contentView()->addSubview(v);
}

void WallAuthorCell::setName(const std::string& name) {
    nameLabel->setText(name);
    const double width = measuredWidth(name, nameLabel->font(), 186);
    onlineImage->setFrame({nameLabel->frame().x() + width + 3, 12, 7, 10});
}

void WallAuthorCell::layoutAuthorViews() {
    const double c = contentWidth();
    const ui::Rect content = contentView()->frame();
    contentView()->setFrame({content.x(), content.y(), c, content.height()});
    // The white ground stops short of the line a plain list draws between its rows, which lies
    // beneath the content.
    auto list = std::dynamic_pointer_cast<ui::TableView>(superview());
    const bool lines = list && list->style() == ui::TableViewStyle::Plain &&
                       list->separatorStyle() != ui::TableViewCellSeparatorStyle::None;
    background->setFrame({0, 0, c, std::max(0.0, content.height() - (lines ? 1 : 0))});
    ui::Rect name = nameLabel->frame();
    name.size.width = measuredWidth(nameLabel->text(), nameLabel->font(), c - 73);
    nameLabel->setFrame(name);
    onlineImage->setFrame({name.x() + name.width() + 3, 12, 7, 10});
}
