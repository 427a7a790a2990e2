#include "news/NewsRows.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "messaging/LinkScreens.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/TamorImageLoader.h"

namespace news_rows {

int orientationNumber(core::Orientation o) {
    switch (o) {
        case core::Orientation::Portrait: return 1;
        case core::Orientation::PortraitUpsideDown: return 2;
        case core::Orientation::LandscapeRight: return 3;
        case core::Orientation::LandscapeLeft: return 4;
    }
    return 1;
}

int statusBarOrientationNumber() { return orientationNumber(core::Device::orientation()); }

double layoutWidth() {
    if (core::Device::isTablet()) return 480;
    if (!isLandscapeNumber(statusBarOrientationNumber())) return 320;
    return ui::Screen::mainScreen().bounds().height();
}

std::string fullName(const TamorUser& user) { return user.first_name.toString() + " " + user.last_name.toString(); }

std::string avatarUrl(const TamorUser& user) {
    if (ui::Screen::mainScreen().scale() == 2) return user.photo_medium_rec.toString();
    return user.photo_rec.toString();
}

std::string avatarUrl(const TamorGroup& group) {
    if (ui::Screen::mainScreen().scale() == 2) return group.photo_medium.toString();
    return group.photo.toString();
}

void showImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const std::string& filter,
               const std::string& placeholder) {
    if (!view) return;
    auto loader = TamorImageLoader::Instance();
    if (auto image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, view, filter, true)) {
        view->setImage(image);
        return;
    }
    view->setImage(gfx::Image::named(placeholder));
    loader->loadImageAndImageViewAndFilterCancel(url, view, filter, true);
}

void setOnlineImages(ui::ImageView& view, bool mobile) {
    view.setImage(gfx::Image::named(mobile ? "mobileonline_blue" : "Online"));
    view.setHighlightedImage(gfx::Image::named(mobile ? "mobileonline_white" : "Online_selected"));
}

std::string fillFormat(std::string format, std::initializer_list<std::string> args) {
    std::size_t from = 0;
    for (const auto& arg : args) {
        const std::size_t at = format.find('%', from);
        if (at == std::string::npos || at + 1 >= format.size()) break;
        const char kind = format[at + 1];
        if (kind != '@' && kind != 'd') {
            from = at + 1;
            continue;
        }
        format.replace(at, 2, arg);
        from = at + arg.size();
    }
    return format;
}

std::string countText(std::int64_t count, const char* none, const char* one, const char* two, const char* three) {
    using core::Strings;
    return MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
        TamorValue(count), Strings::localized(none), Strings::localized(one), Strings::localized(two),
        Strings::localized(three));
}

std::shared_ptr<ui::TableViewCell> loadingCell(ui::TableView& table, bool clearBackground, double labelHeight,
                                               bool wraps) {
    if (auto reused = table.dequeueReusableCellWithIdentifier(kLoadingCell)) return reused;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kLoadingCell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setFrame({0, 0, table.bounds().width(), labelHeight});
    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    spinner->setFrame({(cell->bounds().width() - 20) / 2, 12, 20, 20});
    spinner->setHidesWhenStopped(true);
    spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    spinner->setTag(kLoadingSpinnerTag);
    cell->contentView()->addSubview(spinner);
    // Centred in the row as the spinner is: the margins only keep it there when the width changes.
    auto label = std::make_shared<ui::Label>(ui::Rect{(cell->bounds().width() - 320) / 2, 0, 320, labelHeight});
    if (wraps) {
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
        label->setNumberOfLines(0);
    }
    label->setHighlightedTextColor(gfx::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextColor(gfx::Color::gray(0.5));
    label->setFont(gfx::Font("HelveticaNeue", 16));
    label->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    label->setTag(kLoadingLabelTag);
    cell->contentView()->addSubview(label);
    cell->contentView()->setBackgroundColor(gfx::Color::white());
    if (clearBackground) {
        cell->contentView()->setBackgroundColor(gfx::Color::clear());
        auto background = std::make_shared<ui::View>();
        background->setBackgroundColor(gfx::Color::clear());
        cell->setBackgroundView(background);
    }
    return cell;
}

namespace {

std::shared_ptr<ui::ActivityIndicator> spinnerOf(ui::TableViewCell& cell) {
    return std::dynamic_pointer_cast<ui::ActivityIndicator>(cell.contentView()->viewWithTag(kLoadingSpinnerTag));
}

}  // namespace

std::shared_ptr<ui::Label> labelOf(ui::TableViewCell& cell) {
    return std::dynamic_pointer_cast<ui::Label>(cell.contentView()->viewWithTag(kLoadingLabelTag));
}

void showLoading(ui::TableViewCell& cell) {
    if (auto spinner = spinnerOf(cell)) spinner->startAnimating();
    if (auto label = labelOf(cell)) label->setHidden(true);
}

void showText(ui::TableViewCell& cell, const std::string& text) {
    if (auto spinner = spinnerOf(cell)) spinner->stopAnimating();
    if (auto label = labelOf(cell)) {
        label->setHidden(false);
        label->setText(text);
    }
}

void addBackdrop(ui::View& table, double width) {
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -320, width, 320});
    backdrop->setBackgroundColor(kBackdrop);
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 319, width, 1});
    line->setBackgroundColor(kBackdropLine);
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    backdrop->addSubview(line);
    table.addSubview(backdrop);
}

void openWall(std::int64_t ownerId, const std::shared_ptr<ui::View>& fromView, bool zeroIsGroup) {
    auto screens = LinkScreens::shared();
    if (!screens) return;
    const bool group = zeroIsGroup ? ownerId <= 0 : ownerId < 0;
    if (group) {
        if (auto g = APIStorage::sharedStorage()->getGroup(-ownerId)) screens->showWall(nullptr, g, fromView);
        return;
    }
    if (auto u = APIStorage::sharedStorage()->getUser(ownerId)) screens->showWall(u, nullptr, fromView);
}

void openScreen(const ui::ViewControllerPtr& screen, const ui::ViewControllerPtr& from) {
    if (!screen) return;
    iPadMainViewController::pushViewControllerFromController(screen, from);
    if (!core::Device::isTablet() && from)
        if (auto nav = from->navigationController()) nav->pushViewControllerAnimated(screen, true);
}

void openScreenFromView(const ui::ViewControllerPtr& screen, const std::shared_ptr<ui::View>& view) {
    if (!screen) return;
    if (core::Device::isTablet()) {
        iPadMainViewController::pushViewControllerBySearchingFromView(screen, view);
        return;
    }
    if (auto root = MainViewController::Instance()) root->pushViewControllerAnimated(screen, true);
}

}  // namespace news_rows
