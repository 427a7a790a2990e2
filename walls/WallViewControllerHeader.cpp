// The page's look: its views, the header cell laid out for phone portrait, phone landscape
// and tablet, the bar buttons and the two-segment title control, and rotation.
#include <algorithm>
#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorUser.h"
#include "media/MediaController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextRendering.h"
#include "storage/APIStorage.h"
#include "views/TamorImageLoader.h"
#include "views/UIButtonCustom.h"
#include "walls/WallPalette.h"
#include "walls/WallViewController.h"

namespace {

std::string headerString(const char* key) { return core::Strings::localized(key); }

std::shared_ptr<ui::Label> makeLabel(const gfx::Font& font, const gfx::Color& color) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(font);
    label->setTextColor(color);
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

// A header button: its picture with caps when the resources hold it, else a filled rounded
// shape in the colour.
void styleButton(ui::Button& button, const std::string& normal, const std::string& pressed, int cap,
                 const gfx::Color& fill, const gfx::Color& text) {
    gfx::Image image = wall_palette::stretchable(normal, cap, cap);
    if (image.isNull()) {
        button.setBackgroundColor(fill);
        button.setCornerRadius(6);
    } else {
        button.setBackgroundImageForState(image, ui::ControlStateNormal);
        button.setBackgroundImageForState(wall_palette::stretchable(pressed, cap, cap), ui::ControlStateHighlighted);
    }
    button.setTitleColorForState(text, ui::ControlStateNormal);
    button.setTitleColorForState(gfx::Color::white(), ui::ControlStateHighlighted);
}

double measuredHeight(const std::string& text, const gfx::Font& font, double width, double limit) {
    const auto lines = ui::text::linesForWidth(text, font, width, 0, ui::LineBreakMode::WordWrap);
    return std::min(limit, ui::text::sizeOfLines(lines, font).height);
}

}  // namespace

double WallViewController::headerWidth(core::Orientation orientation) {
    if (core::Device::isTablet()) return 480;
    if (core::isLandscape(orientation)) return ui::Screen::mainScreen().bounds().height();
    return 320;
}

unsigned WallViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

void WallViewController::setPageTitleView(std::shared_ptr<ui::View> view) {
    if (isTabBar && !core::Device::isTablet()) {
        navItem()->setTitleView(std::move(view));
        return;
    }
    setTitleView(std::move(view));
}

void WallViewController::loadView() {
    ContainerViewController::loadView();
    auto me = std::static_pointer_cast<WallViewController>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    const double top = core::Device::isTablet() ? 40 : 0;
    const ui::Rect tableFrame{0, top, bounds.width(), bounds.height() - top};
    view()->setBackgroundColor(wall_palette::kPattern);

    InfoView = std::make_shared<ui::View>(bounds);
    InfoView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    InfoView->setBackgroundColor(wall_palette::kPattern);
    InfoView->setHidden(true);
    Image = std::make_shared<ui::ImageView>(ui::Rect{0, -82, bounds.width(), 228});
    Image->setContentMode(ui::ContentMode::ScaleAspectFill);
    Image->setClipsToBounds(true);
    Image->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    InfoView->addSubview(Image);
    InfoTable = std::make_shared<BackUITableView>(tableFrame, ui::TableViewStyle::Plain);
    InfoTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    InfoTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    InfoView->addSubview(InfoTable);
    view()->addSubview(InfoView);

    WallTable = std::make_shared<BackUITableView>(tableFrame, ui::TableViewStyle::Plain);
    WallTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    WallTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    WallTable->setBackgroundColor(wall_palette::kPattern);
    view()->addSubview(WallTable);

    for (const auto& table : {WallTable, InfoTable}) {
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    }

    buildHeaderCell();

    BannedLabel = makeLabel(gfx::Font::boldSystemFont(16), wall_palette::kHeaderSubtext);
    BannedLabel->setTextAlignment(ui::TextAlignment::Center);
    BannedLabel->setNumberOfLines(2);
    BannedLabel->setHidden(true);

    BarView = std::make_shared<ui::View>(ui::Rect{0, 0, 180, 44});
    BarView->setBackgroundColor(gfx::Color::clear());
    BarViewSegment = UISegmentedControlMy::create({0, 7, 180, 30});
    BarView->addSubview(BarViewSegment);

    BackButton = std::make_shared<ui::Button>();
    BackButton->setFrame({0, 0, 60, 30});
    SettingsButton = std::make_shared<ui::Button>();
    SettingsButton->setFrame({0, 0, 40, 30});
    SettingsButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 40, 30});
    SettingsButtonView->addSubview(SettingsButton);
    ExportButton = std::make_shared<ui::Button>();
    ExportButton->setFrame({0, 0, 46, 30});
    ExportButton->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    ExportButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 46, 30});
    ExportButtonView->addSubview(ExportButton);
}

void WallViewController::buildHeaderCell() {
    InfoViewCell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "InfoViewCell");
    InfoViewCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    InfoViewCell->setFrame({0, 0, 320, profileHeight});
    auto content = InfoViewCell->contentView();
    content->setFrame(InfoViewCell->bounds());
    content->setBackgroundColor(wall_palette::kHeaderBackground);

    BackgroundImage = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 45});
    BackgroundImage->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
    AvatarView = std::make_shared<ui::View>(ui::Rect{7, 7, 90, 92});
    AvatarImage = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 90, 92});
    AvatarImage->setContentMode(ui::ContentMode::ScaleAspectFill);
    AvatarImage->setClipsToBounds(true);
    AvatarImage->setCornerRadius(4);
    AvatarImage->setBackgroundColor(wall_palette::kPlaceholder);
    AvatarImage->setUserInteractionEnabled(true);
    AvatarView->addSubview(AvatarImage);
    NameLabel = makeLabel(gfx::Font::boldSystemFont(17), wall_palette::kHeaderText);
    NameLabel->setNumberOfLines(2);
    NameLabel->setFrame({104, 11, 206, 21});
    OnlineLabel = makeLabel(gfx::Font::systemFont(14), wall_palette::kHeaderSubtext);
    CityLabel = makeLabel(gfx::Font::systemFont(14), wall_palette::kHeaderSubtext);
    NameInfoLabel = makeLabel(gfx::Font::boldSystemFont(20), gfx::Color::white());
    NameInfoLabel->setNumberOfLines(0);
    NameInfoLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);

    addToFriendsButton = std::make_shared<ui::Button>();
    addToFriendsButton->titleLabel().setFont(gfx::Font::boldSystemFont(13));
    writeMessageButton = std::make_shared<ui::Button>();
    callButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 46, 34});
    callButton = std::make_shared<ui::Button>();
    callButton->setFrame({0, 0, 46, 34});
    callButton->setTitleForState("\xF0\x9F\x93\x9E", ui::ControlStateNormal);  // a telephone receiver
    callButtonView->addSubview(callButton);
    writeNewPostButton = std::make_shared<ui::Button>();
    writeNewPostButton->titleLabel().setFont(gfx::Font::systemFont(14));
    writeNewPostButton->titleLabel().setTextAlignment(ui::TextAlignment::Left);
    writeNewPostButton->setContentEdgeInsets({0, 10, 0, 10});
    writeNewPhotoButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 47, 29});
    writeNewPhotoButton = std::make_shared<ui::Button>();
    writeNewPhotoButton->setFrame({0, 0, 47, 29});
    // The picture carries a camera; only the plain fallback needs a mark of its own.
    if (wall_palette::named("profile_wall_photo_btn").isNull())
        writeNewPhotoButton->setTitleForState("+", ui::ControlStateNormal);
    writeNewPhotoButtonView->addSubview(writeNewPhotoButton);

    photosScrollParent = std::make_shared<ui::ScrollView>(ui::Rect{0, 103, 320, 61});
    photosScrollParent->setShowsVerticalScrollIndicator(false);
    photosScrollParent->setShowsHorizontalScrollIndicator(false);
    photosScrollParent->setHidden(true);
    photosScroll = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 61});
    photosScrollParent->addSubview(photosScroll);

    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             BackgroundImage, AvatarView, NameLabel, OnlineLabel, CityLabel, addToFriendsButton, writeMessageButton,
             callButtonView, photosScrollParent, writeNewPostButton, writeNewPhotoButtonView})
        content->addSubview(v);
}

void WallViewController::viewDidLoad() {
    ContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<WallViewController>(shared_from_this());
    std::weak_ptr<WallViewController> weak = me;
    if (auto nav = navigationController(); nav && nav->isNavigationBarHidden()) nav->setNavigationBarHiddenAnimated(false, true);
    navigationItem()->setHidesBackButton(true);

    InfoTable->setBackgroundColor(gfx::Color::clear());
    WallTable->addSubview(BannedLabel);
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             BackButton, WallTable, writeNewPostButton, writeNewPhotoButton, photosScrollParent, SettingsButton,
             AvatarImage, callButton})
        v->setExclusiveTouch(true);

    BackButton->setTitleForState(headerString("Back"), ui::ControlStateNormal);
    updateSizeForTitle(*BackButton, true);
    BannedLabel->setText(headerString("BannedProfile"));
    writeMessageButton->setTitleForState(headerString("SendWallMessage"), ui::ControlStateNormal);

    ExportButtonView->setFrame({0, 0, 46, 30});
    styleButton(*writeNewPostButton, "wall_input", "wall_input_pressed", 16, gfx::Color::white(), wall_palette::kHeaderSubtext);
    styleButton(*writeNewPhotoButton, "profile_wall_photo_btn", "profile_wall_photo_btn_pressed", 17, gfx::Color::white(),
                wall_palette::kButtonText);
    styleButton(*callButton, "profile_btn_right", "profile_btn_right_pressed", 16, wall_palette::kButton,
                gfx::Color::white());
    styleButton(*addToFriendsButton, "profile_btn", "profile_btn_pressed", 16, wall_palette::kButton, gfx::Color::white());
    styleButton(*writeMessageButton, "profile_btn", "profile_btn_pressed", 16, wall_palette::kButton, gfx::Color::white());
    if (gfx::Image header = wall_palette::stretchable("Header_Button", 8, 15); !header.isNull())
        ExportButton->setBackgroundImageForState(header, ui::ControlStateNormal);
    ExportButton->setTitleForState("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2", ui::ControlStateNormal);

    WallTable->toFront = true;
    WallTable->backGround1 = InfoViewCell;

    buildBarButtons();
    updateWriteButtonCaption();
    if (!ownerUser_ && !ownerGroup_) {
        if (!isTabBar) setPageTitleView(nullptr);
        BarView->setHidden(true);
        setTitle(headerString("WallDock"));
    }
    if (!deletedOrBanned) {
        if (ownerGroup_ && ownerGroup_->is_member.toInt64() == 0)
            addToFriendsButton->setTitleForState(headerString(ownerGroup_->type.toString() == "page" ? "Follow" : "JoinGroup"),
                                                 ui::ControlStateNormal);
        else if (ownerUser_ && !ownerUser_->friendState.empty() && !isOwnPage() &&
                 (ownerUser_->friendState.toInt() == 0 || ownerUser_->friendState.toInt() == 2))
            addToFriendsButton->setTitleForState(headerString("AddFriend"), ui::ControlStateNormal);
    }
    if (ownerGroup_) {
        auto city = APIStorage::sharedStorage()->getCity(ownerGroup_->city);
        CityLabel->setText(city ? city->name.toString() : std::string());
    } else {
        CityLabel->setText(cityString);
    }

    BarViewSegment->setSegmentCount(2);
    BarViewSegment->setTitleForIndex(headerString("WallDock"), 0);
    BarViewSegment->setTitleForIndex(headerString("Information"), 1);
    BarViewSegment->setSelectedSegmentIndexNoAction(0);
    BarViewSegment->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto page = weak.lock()) page->selectTab();
        },
        ui::ControlEventValueChanged);

    WallTable->setScrollsToTop(true);
    WallTable->setBounces(true);
    InfoTable->setScrollsToTop(false);
    photosScrollParent->setScrollsToTop(false);
    photosScrollParent->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<ui::TableViewDelegate>(me)));

    const double width = view()->bounds().width();
    backTableImageView = std::make_shared<ui::ImageView>(ui::Rect{0, -96, width, 100});
    backTableImageView->setImage(wall_palette::named("profile_photo_shadow"));
    backTableImageView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    backTableView = std::make_shared<ui::View>(ui::Rect{0, -10, width, 1400});
    backTableView->setBackgroundColor(wall_palette::kPattern);
    backTableView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    InfoTable->addSubview(backTableView);
    backTableView->addSubview(backTableImageView);
    backTableView->addSubview(NameInfoLabel);
    InfoTable->backGround1 = backTableView;
    InfoTable->backGround2 = backTableImageView;

    auto wallBackdrop = std::make_shared<ui::ImageView>(ui::Rect{0, -480, width, 480});
    wallBackdrop->setBackgroundColor(wall_palette::kPattern);
    wallBackdrop->setImage(wall_palette::named("profile_background"));
    wallBackdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    WallTable->addSubview(wallBackdrop);

    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    pullToRefreshView->setFrame({0, -PullToRefreshView::kLoadingInset, width, PullToRefreshView::kLoadingInset});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    WallTable->addSubview(pullToRefreshView);
    WallTable->reloadData();
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);

    AvatarImage->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto page = weak.lock()) page->bigAvatarTap();
    }));
    auto onTap = [weak](void (WallViewController::*action)()) {
        return [weak, action](ui::Control&, ui::ControlEvents) {
            if (auto page = weak.lock()) ((*page).*action)();
        };
    };
    addToFriendsButton->addTargetActionForControlEvents(onTap(&WallViewController::addToFriendsButtonPressd),
                                                        ui::ControlEventTouchUpInside);
    writeMessageButton->addTargetActionForControlEvents(onTap(&WallViewController::sendMessageButtonPressd),
                                                        ui::ControlEventTouchUpInside);
    callButton->addTargetActionForControlEvents(onTap(&WallViewController::callButtonPressed), ui::ControlEventTouchUpInside);
    writeNewPostButton->addTargetActionForControlEvents(onTap(&WallViewController::newMessageButtonPressed),
                                                        ui::ControlEventTouchUpInside);
    writeNewPhotoButton->addTargetActionForControlEvents(onTap(&WallViewController::newMessagePhotoButtonPressed),
                                                         ui::ControlEventTouchUpInside);
    ExportButton->addTargetActionForControlEvents(onTap(&WallViewController::ExportButtonPressed),
                                                  ui::ControlEventTouchUpInside);
    SettingsButton->addTargetActionForControlEvents(onTap(&WallViewController::settingsButtonPressed),
                                                    ui::ControlEventTouchUpInside);
    BackButton->addTargetActionForControlEvents(onTap(&WallViewController::BackButtonPressed), ui::ControlEventTouchUpInside);

    updateAvatar();
    updateCurrentUserOnline();
    viewWillAppear(true);
}

void WallViewController::buildBarButtons() {
    if (isTabBar) {
        SettingsButton->setTitleForState("\xE2\x89\xA1", ui::ControlStateNormal);
        if (gfx::Image header = wall_palette::stretchable("Header_Button", 8, 15); !header.isNull())
            SettingsButton->setBackgroundImageForState(header, ui::ControlStateNormal);
        auto left = std::make_shared<ui::BarButtonItem>(SettingsButtonView);
        auto right = std::make_shared<ui::BarButtonItem>(ExportButtonView);
        if (core::Device::isTablet()) {
            setLeftBarButtonItemAnimated(left, false);
            setRightBarButtonItemAnimated(right, false);
        } else {
            navItem()->setLeftBarButtonItem(left);
            navItem()->setRightBarButtonItem(right);
        }
        setPageTitleView(BarView);
        return;
    }
    setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    setTitle(headerString("WallDock"));
    setPageTitleView(BarView);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(ExportButtonView), false);
}

void WallViewController::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    currentOrientation = ui::Application::sharedApplication().statusBarOrientation();
    if (WallTable) WallTable->reloadData();
    if (InfoTable) InfoTable->reloadData();
    willAnimateRotationToInterfaceOrientationDuration(currentOrientation, 0);
}

void WallViewController::showPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                                     const std::string& placeholder, const std::string& filter) {
    if (!view) return;
    auto loader = TamorImageLoader::Instance();
    // A placeholder the resources lack leaves the view's own fill showing.
    const gfx::Image waiting = wall_palette::named(placeholder);
    if (url.empty()) {
        view->setImage(waiting);
        return;
    }
    if (auto image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, view, filter, true)) {
        view->setImage(image);
        return;
    }
    view->setImage(waiting);
    loader->loadImageAndImageViewAndFilterCancel(url, view, filter, true);
}

void WallViewController::updateAvatar() {
    if (!NameLabel) return;
    if (ownerUser_) {
        const std::string name = ownerUser_->first_name.toString() + " " + ownerUser_->last_name.toString();
        NameLabel->setText(name);
        NameInfoLabel->setText(name);
        showPicture(AvatarImage, ownerUser_->photo_medium_rec.toString(), "AvatarLoading", "");
        std::string big = ownerUser_->photo_big.toString();
        if (ownerUser_->photos && !ownerUser_->photos->empty() && ownerUser_->photos->back())
            big = ownerUser_->photos->back()->src_big.toString();
        showPicture(Image, big, "AvatarLoading", "");
    } else if (ownerGroup_) {
        NameLabel->setText(ownerGroup_->name.toString());
        NameInfoLabel->setText(ownerGroup_->name.toString());
        showPicture(AvatarImage, ownerGroup_->photo_medium.toString(), "AvatarLoading", "");
        showPicture(Image, ownerGroup_->photo_big.toString(), "AvatarLoading", "");
    } else {
        NameLabel->setText("...");
        AvatarImage->setImage(gfx::Image::named("AvatarLoading"));
    }
    updateNameInfoLabelForOrientation(ui::Application::sharedApplication().statusBarOrientation());
}

// --- Header rules

bool WallViewController::canPost() const {
    if (ownerGroup_) {
        const TamorGroup& g = *ownerGroup_;
        return fullInfoLoaded &&
               (g.is_admin.toBool() || (g.type.toString() != "page" && g.can_post.toInt64() != 0 &&
                                        (g.is_closed.toInt64() == 0 || g.is_member.toInt64() != 0)));
    }
    if (ownerUser_)
        return !deletedOrBanned && ((ownerUser_->can_post.toInt64() != 0 && fullInfoLoaded) || isOwnPage());
    return false;
}

bool WallViewController::showsAddButton() const {
    if (deletedOrBanned || !fullInfoLoaded) return false;
    if (ownerGroup_) return ownerGroup_->is_member.toInt64() == 0;
    if (ownerUser_) {
        const int state = ownerUser_->friendState.toInt();
        return !ownerUser_->friendState.empty() && (state == 0 || state == 2) && !isOwnPage();
    }
    return false;
}

bool WallViewController::showsMessageButton() const {
    return ownerUser_ && !ownerGroup_ && !deletedOrBanned && ownerUser_->can_write_private_message.toInt64() != 0 &&
           !isOwnPage();
}

bool WallViewController::showsCallButton() const {
    return showsMessageButton() && !showsAddButton() && fullInfoLoaded && ownerUser_->online.toInt64() != 0 &&
           ownerUser_->can_call.toInt64() != 0;
}

void WallViewController::updateProfileCellForOrientation(core::Orientation orientation) {
    if (!InfoViewCell || !NameLabel) return;
    const double w = headerWidth(orientation);
    const bool phoneLandscape = !core::Device::isTablet() && core::isLandscape(orientation);

    const double h = measuredHeight(NameLabel->text(), NameLabel->font(), w - 114, 40);
    if (ownerUser_) {
        AvatarView->setFrame({7, 7, 90, 92});
        NameLabel->setFrame({104, 11, w - 114, h});
    } else if (ownerGroup_) {
        AvatarView->setFrame({w - 97, 7, 90, 92});
        NameLabel->setFrame({10, 11, w - 114, h});
    }
    const ui::Rect name = NameLabel->frame();
    OnlineLabel->setFrame({name.x(), name.maxY() + 1, w - 114, 21});
    CityLabel->setFrame({name.x(), name.maxY() + 22, w - 114, 21});

    const bool post = canPost();
    const bool add = showsAddButton();
    if (add) {
        if (ownerGroup_)
            addToFriendsButton->setTitleForState(headerString(ownerGroup_->type.toString() == "page" ? "Follow" : "JoinGroup"),
                                                 ui::ControlStateNormal);
        else
            addToFriendsButton->setTitleForState(headerString("AddFriend"), ui::ControlStateNormal);
    }
    addToFriendsButton->setHidden(!add);
    const bool message = showsMessageButton();
    const bool call = showsCallButton();
    if (call) {
        styleButton(*writeMessageButton, "profile_btn_left", "profile_btn_left_pressed", 16, wall_palette::kButton,
                    gfx::Color::white());
        writeMessageButton->titleLabel().setFont(gfx::Font::boldSystemFont(14));
    } else {
        styleButton(*writeMessageButton, "profile_btn", "profile_btn_pressed", 16, wall_palette::kButton,
                    gfx::Color::white());
        writeMessageButton->titleLabel().setFont(gfx::Font::boldSystemFont(13));
    }
    writeMessageButton->setHidden(!message);
    callButtonView->setHidden(!call);

    const bool buttonRow = add || message;
    if (add && message) {
        const double bw = (w - 30) / 2;
        addToFriendsButton->setFrame({phoneLandscape ? 11.0 : 10.0, 104, bw, 34});
        writeMessageButton->setFrame({bw + 20, 104, bw, 34});
    } else if (message) {
        writeMessageButton->setFrame({10, 104, call ? w - 66 : w - 20, 34});
        if (call) callButtonView->setFrame({w - 56, 104, 46, 34});
    } else if (add) {
        addToFriendsButton->setFrame({10, 104, w - 20, 34});
    }

    const bool strip = !getPhotosArray.empty();
    photosScrollParent->setHidden(!strip);
    if (strip) {
        photosScrollParent->setFrame({0, buttonRow ? 145.0 : 103.0, w, 61});
        reloadPhotoStrip();
    }

    writeNewPostButton->setHidden(!post);
    writeNewPhotoButtonView->setHidden(!post);
    gfx::Image bar = wall_palette::named(post ? "wall_input_bg" : "wall_input_bg_closed");
    BackgroundImage->setImage(bar);
    if (bar.isNull()) BackgroundImage->setBackgroundColor(post ? wall_palette::kWriteBar : gfx::Color::clear());

    profileHeight = 110 + (buttonRow ? 43 : 0) + (strip ? 64 : 0) + (post ? 39 : -6);
    if (post) {
        writeNewPostButton->setFrame({10, profileHeight - 36, w - 77, 29});
        writeNewPhotoButtonView->setFrame({writeNewPostButton->frame().width() + 20, profileHeight - 36, 47, 29});
    }
    InfoViewCell->setFrame({0, InfoViewCell->frame().y(), w, profileHeight});
    InfoViewCell->contentView()->setFrame({0, 0, w, profileHeight});
    BackgroundImage->setFrame({0, profileHeight - 45, w, 45});
}

void WallViewController::updateNameInfoLabelForOrientation(core::Orientation orientation) {
    if (!NameInfoLabel) return;
    const double width = core::isLandscape(orientation) ? 450 : 290;
    const double h = measuredHeight(NameInfoLabel->text(), NameInfoLabel->font(), width, 80);
    NameInfoLabel->setFrame({20, -8 - h, width, h});
}

void WallViewController::willRotateToInterfaceOrientationDuration(core::Orientation orientation, double) {
    currentRow.reset();
    if (WallTable) {
        const double y = WallTable->contentOffset().y;
        double top = 0;
        for (const auto& ip : WallTable->indexPathsForVisibleRows()) {
            const ui::Rect r = WallTable->rectForRowAtIndexPath(ip);
            if (r.maxY() <= y || r.height() <= 0) continue;
            if (!currentRow || r.y() < top) {
                currentRow = ip;
                top = r.y();
                currentRowOffset = (y - r.y()) / r.height();
            }
        }
    }
    currentOrientation = orientation;
    if (WallTable) WallTable->reloadData();
    if (InfoTable) InfoTable->reloadData();
}

void WallViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation, double) {
    if (!isViewLoaded() || !BackButton) return;
    currentOrientation = orientation;
    const bool phoneLandscape = !core::Device::isTablet() && core::isLandscape(orientation);
    ui::Rect back = BackButton->frame();
    back.size.height = phoneLandscape ? 24 : 30;
    BackButton->setFrame(back);
    for (const auto& v : {SettingsButtonView, ExportButtonView}) {
        ui::Rect f = v->frame();
        f.size.height = phoneLandscape ? 26 : 30;
        v->setFrame(f);
    }
    if (phoneLandscape) {
        BannedLabel->setFrame({0, 134, ui::Screen::mainScreen().bounds().height(), 60});
        BarViewSegment->setFrame({0, 9, 180, 26});
    } else {
        BarViewSegment->setFrame({0, 7, 180, 30});
        BannedLabel->setFrame({0, 208, core::Device::isTablet() ? 480.0 : 320.0, 60});
    }
    const bool animations = ui::View::areAnimationsEnabled();
    ui::View::setAnimationsEnabled(false);
    updateNameInfoLabelForOrientation(orientation);
    updateProfileCellForOrientation(orientation);
    ui::View::setAnimationsEnabled(animations);
    if (WallTable) WallTable->reloadData();
    if (InfoTable) InfoTable->reloadData();
    if (currentRow && WallTable) {
        WallTable->layoutIfNeeded();
        WallTable->setContentOffset({0, offsetForRow(*currentRow, currentRowOffset)});
        WallTable->removeAllAnimations();
        currentRow.reset();
        currentRowOffset = 0;
    }
}

double WallViewController::offsetForRow(const ui::IndexPath& row, double fraction) {
    const bool owner = ownerUser_ || ownerGroup_;
    double y = 0;
    if (row.section >= 1 && owner) y += profileHeight;
    const int posts = static_cast<int>(wallPosts.size());
    const int above = row.section >= 2 ? posts : (row.section == 1 ? std::min(row.row, posts) : 0);
    for (int i = 0; i < above; ++i) y += postRowHeight(*wallPosts[i]);
    double own = 0;
    if (row.section == 0)
        own = profileHeight;
    else if (row.section == 1 && row.row < posts)
        own = postRowHeight(*wallPosts[row.row]);
    else if (row.section == 2)
        own = 44;
    return y + own * fraction;
}

// --- Photo strip

double WallViewController::rowHeightForPhoto(const TamorPhoto& photo, bool firstOrLast) {
    double w = 54;
    if (photo.width.toDouble() > 0 && photo.height.toDouble() > 0)
        w = std::ceil(photo.width.toDouble() * 54 / photo.height.toDouble());
    return w + (firstOrLast ? 13 : 6);
}

void WallViewController::reloadPhotoStrip() {
    if (!photosScroll || !photosScrollParent) return;
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(photosScroll->subviews())) sub->removeFromSuperview();
    std::weak_ptr<WallViewController> weak = std::static_pointer_cast<WallViewController>(shared_from_this());
    double x = 0;
    const std::size_t n = getPhotosArray.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& photo = getPhotosArray[i];
        const bool edge = i == 0 || i + 1 == n;
        const double room = rowHeightForPhoto(*photo, edge);
        const double w = room - (edge ? 13 : 6);
        auto image = std::make_shared<ui::ImageView>(ui::Rect{x + (i == 0 ? 10.0 : 3.0), 2, w, 54});
        image->setContentMode(ui::ContentMode::ScaleAspectFill);
        image->setClipsToBounds(true);
        image->setBackgroundColor(wall_palette::kPlaceholder);
        image->setUserInteractionEnabled(true);
        image->setTag(static_cast<int>(i));
        const int index = static_cast<int>(i);
        image->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak, index](ui::GestureRecognizer&) {
            if (auto page = weak.lock()) page->imageSelectClick(index);
        }));
        photosScroll->addSubview(image);
        showPicture(image, photo->src.toString(), "ImageLoading", "");
        x += room;
    }
    const double width = photosScrollParent->frame().width();
    photosScroll->setFrame({0, 0, std::max(x, width), 61});
    photosScrollParent->setContentSize({x, 61});
    photoStripDidScroll();
}

void WallViewController::photoStripDidScroll() {
    if (!photosScrollParent || getPhotosArray.empty() || endReachedPhotos || loadingPhotos) return;
    // The last thumbnail in view asks for the next photos.
    const double visibleEnd = photosScrollParent->contentOffset().x + photosScrollParent->frame().width();
    const auto& last = photosScroll->subviews();
    if (last.empty() || last.back()->frame().x() > visibleEnd) return;
    loadingPhotos = true;
    auto request = MediaController::sharedController()->loadPhotosForUidInAlbumWithOffsetAndCount(
        TamorValue(ownerId()), TamorValue(), static_cast<int>(getPhotosArray.size()), kPhotoPageSize);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid());
}
