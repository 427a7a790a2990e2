// The composer's screen: building it, its layout per device and orientation, the three panels
// under the buttons bar (strip, place, options), the place switch and the map, the options
// table, and closing.
#include "walls/NewWallPostViewController.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "messaging/ChatNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/CustomBackgroundNavigationBar.h"
#include "shell/iPadMainViewController.h"
#include "views/HeaderButton.h"
#include "views/UIButtonCustom.h"
#include "walls/NewWallPostPalette.h"

namespace {

constexpr const char* kGeoEnabledKey = "geoEnabled";
constexpr const char* kOptionsCell = "cell1";

std::string L(const char* key) { return core::Strings::localized(key); }

std::shared_ptr<ui::ImageView> pointerMark(const gfx::Color& colour) {
    auto mark = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 14, 7});
    mark->setBackgroundColor(colour);
    mark->setAlpha(0);
    return mark;
}

}  // namespace

std::shared_ptr<NewWallPostViewController> NewWallPostViewController::init() {
    std::shared_ptr<NewWallPostViewController> composer(new NewWallPostViewController());
    composer->guid_ = TamorUtilities::generateGUID();
    composer->setContentSizeForViewInPopover({480, 480});
    std::weak_ptr<NewWallPostViewController> weak = composer;
    auto& center = core::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (NewWallPostViewController::*handler)(const core::Notification&)) {
        center.addObserver(composer.get(), name, [weak, handler](const core::Notification& n) {
            if (auto c = weak.lock()) ((*c).*handler)(n);
        });
    };
    observe(kPhotoWallDidFinishUploading, &NewWallPostViewController::imageDidUploaded);
    observe(kVideoDidUploaded, &NewWallPostViewController::videoDidUploaded);
    observe(kPhotoWallUploadingProgressChanged, &NewWallPostViewController::photoWallUploadingProgressChanged);
    observe(iPadMainViewController::kPopoverTryDismiss, &NewWallPostViewController::popoverTryDismiss);
    observe(ui::kKeyboardDidShowNotification, &NewWallPostViewController::keyboardDidShow);
    return composer;
}

NewWallPostViewController::~NewWallPostViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (AttachTable) {
        AttachTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
        AttachTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
    }
    if (MessageField) MessageField->setDelegate(std::weak_ptr<ui::TextViewDelegate>());
    if (Map) {
        Map->setShowsUserLocation(false);
        Map->setDelegate(std::weak_ptr<ui::MapViewDelegate>());
    }
    // Picked photos of a post that was never handed over have no further use.
    if (!handedOver_) deletePickedFiles();
}

std::shared_ptr<NewWallPostViewController> NewWallPostViewController::me() {
    return std::static_pointer_cast<NewWallPostViewController>(self());
}

// --- Building the view

void NewWallPostViewController::loadView() {
    using namespace new_wall_post_palette;
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, screen.width(), screen.height() - 64});
    root->setBackgroundColor(gfx::Color::white());
    std::weak_ptr<NewWallPostViewController> weak = me();
    auto action = [weak](void (NewWallPostViewController::*method)()) {
        return [weak, method](ui::Control&, ui::ControlEvents) {
            if (auto c = weak.lock()) ((*c).*method)();
        };
    };

    MessageField = std::make_shared<ui::TextView>(ui::Rect{0, 0, 320, 146});
    MessageField->setFont(gfx::Font("Helvetica", 17));
    MessageField->setPlaceholder(L("NewPostPlaceholder"));
    root->addSubview(MessageField);

    AttachButtonsView = std::make_shared<ui::View>(ui::Rect{0, 146, 320, 54});
    AttachButtonsView->setBackgroundColor(kPanel);
    gfx::Image panel = named("NewPost_Panel");
    if (!panel.isNull()) {
        auto tiled = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 54});
        tiled->setImage(panel.stretchable(1, 1));
        tiled->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        AttachButtonsView->addSubview(tiled);
    }
    auto barButton = [&](const char* titleKey, double x, void (NewWallPostViewController::*method)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({x, 9, 72, 36});
        b->setTitleForState(L(titleKey), ui::ControlStateNormal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
        b->setTitleColorForState(gfx::Color::white(0.5), ui::ControlStateDisabled);
        b->titleLabel().setFont(gfx::Font("Helvetica-Bold", 13));
        b->setBackgroundColor(kBarButton);
        b->setCornerRadius(6);
        b->addTargetActionForControlEvents(action(method), ui::ControlEventTouchUpInside);
        AttachButtonsView->addSubview(b);
        return b;
    };
    CameraButton = barButton("photo", 8, &NewWallPostViewController::PhotoButtonClick);
    PlusButton = barButton("NewPostMore", 84, &NewWallPostViewController::PlusButtonClick);
    MapButton = barButton("Place", 164, &NewWallPostViewController::MapButtonClick);
    SettingsButton = barButton("Settings", 240, &NewWallPostViewController::SettingsButtonClick);
    MapButton->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    SettingsButton->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    // The neighbouring camera button shows the plus button's press as one joined control.
    PlusButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto c = weak.lock()) c->CameraButton->setBackgroundColor(kBarButtonPressed);
        },
        ui::ControlEventTouchDown | ui::ControlEventTouchDragInside);
    PlusButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto c = weak.lock()) c->CameraButton->setBackgroundColor(kBarButton);
        },
        ui::ControlEventTouchDragOutside | ui::ControlEventTouchUpInside);
    root->addSubview(AttachButtonsView);

    AttachView = std::make_shared<ui::View>(ui::Rect{0, 200, 320, 216});
    AttachView->setClipsToBounds(true);
    AttachBackground = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 216});
    AttachBackground->setBackgroundColor(kAttachBackground);
    AttachBackground->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    AttachView->addSubview(AttachBackground);

    AttachScroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 216});
    AttachScroll->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    AttachView->addSubview(AttachScroll);

    MapView = std::make_shared<ui::View>(ui::Rect{10, 10, 300, 196});
    MapView->setBackgroundColor(gfx::Color::white());
    MapView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    Map = std::make_shared<ui::MapView>(ui::Rect{0, 44, 300, 152});
    Map->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    MapView->addSubview(Map);
    MapViewLabel = std::make_shared<ui::Label>(ui::Rect{10, 11, 200, 22});
    MapViewLabel->setBackgroundColor(gfx::Color::clear());
    MapViewLabel->setFont(gfx::Font("Helvetica-Bold", 15));
    MapView->addSubview(MapViewLabel);
    MapViewSwitch = std::make_shared<ui::Switch>();
    const ui::Size switchSize = MapViewSwitch->frame().size;
    MapViewSwitch->setFrame({300 - switchSize.width - 6, 8, switchSize.width, switchSize.height});
    MapViewSwitch->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    MapViewSwitch->addTargetActionForControlEvents(action(&NewWallPostViewController::MapSwitcherChanged),
                                                   ui::ControlEventValueChanged);
    MapView->addSubview(MapViewSwitch);
    AttachView->addSubview(MapView);

    AttachTable = std::make_shared<ui::TableView>(ui::Rect{10, 10, 300, 88}, ui::TableViewStyle::Plain);
    AttachTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    AttachView->addSubview(AttachTable);

    AttachArrow = pointerMark(kAttachBackground);
    AttachArrowDark = pointerMark(kMarkDark);
    AttachArrowMap = pointerMark(kAttachBackground);
    AttachArrowMapDark = pointerMark(kMarkDark);
    AttachArrowSettings = pointerMark(kAttachBackground);
    AttachArrowSettingsDark = pointerMark(kMarkDark);
    for (const auto& mark : {AttachArrowDark, AttachArrow, AttachArrowMapDark, AttachArrowMap, AttachArrowSettingsDark,
                             AttachArrowSettings})
        root->addSubview(mark);
    root->addSubview(AttachView);

    // The upload panel covers the strip while uploads run, so the list cannot change under them.
    UploadingView = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 216});
    UploadingView->setBackgroundColor(kUploadingCover);
    UploadingView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    UploadingView->setAlpha(0);
    UploadingLabel = std::make_shared<ui::Label>(ui::Rect{20, 70, 280, 22});
    UploadingLabel->setBackgroundColor(gfx::Color::clear());
    UploadingLabel->setTextColor(gfx::Color::white());
    UploadingLabel->setTextAlignment(ui::TextAlignment::Center);
    UploadingLabel->setFont(gfx::Font("Helvetica-Bold", 15));
    UploadingLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    UploadingView->addSubview(UploadingLabel);
    UploadingProgress = std::make_shared<ui::ProgressView>();
    UploadingProgress->setFrame({30, 104, 260, ui::ProgressView::kHeight});
    UploadingProgress->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    UploadingView->addSubview(UploadingProgress);
    AttachView->addSubview(UploadingView);
    setView(root);
}

void NewWallPostViewController::viewDidLoad() {
    setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto self = me();
    std::weak_ptr<NewWallPostViewController> weak = self;
    const bool tablet = core::Device::isTablet();
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(tablet, false);
    setTitleHeader(L("NewPost"));

    auto header = [weak](const char* key, void (NewWallPostViewController::*method)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setTitleForState(L(key), ui::ControlStateNormal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
        b->setTitleColorForState(gfx::Color::white(0.5), ui::ControlStateDisabled);
        b->setFrame({0, 0, 60, 30});
        b->setExclusiveTouch(true);
        b->addTargetActionForControlEvents(
            [weak, method](ui::Control&, ui::ControlEvents) {
                if (auto c = weak.lock()) ((*c).*method)();
            },
            ui::ControlEventTouchUpInside);
        updateSizeForTitle(*b, false);
        return b;
    };
    CancelButton = header("Cancel", &NewWallPostViewController::cancelButtonPressed);
    SendButton = header("Send", &NewWallPostViewController::SendButtonPressed);
    SendButton->setEnabled(false);
    navigationItem()->setHidesBackButton(true);
    setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(CancelButton), false);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(SendButton), false);

    AttachTable->setScrollsToTop(false);
    AttachScroll->setScrollsToTop(false);
    AttachScroll->setBounces(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{AttachTable, MapView, Map}) {
        v->setCornerRadius(4);
        v->setClipsToBounds(true);
    }
    AttachTable->setDataSource(self);
    AttachTable->setDelegate(self);
    MessageField->setDelegate(self);
    Map->setDelegate(self);
    MapViewLabel->setText(L("Location"));
    UploadingLabel->setText(L("UploadingAttachments"));
    MessageField->becomeFirstResponder();

    const bool geo = core::UserDefaults::standard()->boolForKey(kGeoEnabledKey);
    MapViewSwitch->setOn(geo);
    Map->setShowsUserLocation(geo);
    setMapButtonBySwitch();
    if (geo) Map->updateUserLocation();

    // Options: a public page always posts as itself; only a group's administrators and the
    // member on their own wall choose.
    if (ownerGroup) {
        if (ownerGroup->type.toString() == "page") {
            SettingsButton->setEnabled(false);
            postFromGroup = true;
        } else if (ownerGroup->is_admin.toInt64() == 0) {
            SettingsButton->setEnabled(false);
        }
    } else {
        const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
        SettingsButton->setEnabled(ownerUser && ownerUser->uid.toInt64() == me);
    }
    updateAttachScrollForInterfaceOrientation(false, ui::Application::sharedApplication().statusBarOrientation());
}

void NewWallPostViewController::viewWillUnload() {
    if (Map) {
        Map->setShowsUserLocation(false);
        Map->setDelegate(std::weak_ptr<ui::MapViewDelegate>());
    }
    if (MessageField) MessageField->setDelegate(std::weak_ptr<ui::TextViewDelegate>());
    AttachButtonsView = MapView = AttachView = UploadingView = nullptr;
    CancelButton = SendButton = MapButton = SettingsButton = CameraButton = PlusButton = nullptr;
    MapViewLabel = UploadingLabel = nullptr;
    AttachTable = nullptr;
    AttachScroll = nullptr;
    Map = nullptr;
    MessageField = nullptr;
    MapViewSwitch = nullptr;
    AttachBackground = nullptr;
    UploadingProgress = nullptr;
    AttachArrow = AttachArrowDark = AttachArrowMap = AttachArrowMapDark = AttachArrowSettings =
        AttachArrowSettingsDark = nullptr;
}

void NewWallPostViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(core::Device::isTablet(), false);
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
    updateSendButton();
}

void NewWallPostViewController::viewDidLayoutSubviews() {
    CContainerViewController::viewDidLayoutSubviews();
    if (core::Device::isTablet()) layoutForOrientation(ui::Application::sharedApplication().statusBarOrientation());
}

unsigned NewWallPostViewController::supportedInterfaceOrientations() {
    return ui::InterfaceOrientationMaskAllButUpsideDown;
}

// --- Layout

void NewWallPostViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o,
                                                                                 double duration) {
    ui::View::animateWithDurationAnimations(duration, [this, o] { layoutForOrientation(o); });
    updateAttachScrollForInterfaceOrientation(true, o);
}

void NewWallPostViewController::layoutForOrientation(core::Orientation o) {
    using namespace new_wall_post_palette;
    if (!isViewLoaded() || !MessageField || !CancelButton || !SendButton) return;
    const bool tablet = core::Device::isTablet();
    const bool landscape = !tablet && core::isLandscape(o);
    const double screenHeight = ui::Screen::mainScreen().bounds().height();
    std::string bar = "JeansHeader_Black";
    if (landscape) bar = screenHeight == 480 ? "JeansHeader_Black_Land" : "JeansHeader_Black_Land-568h";
    if (auto nav = navigationController())
        if (auto b = std::dynamic_pointer_cast<CustomBackgroundNavigationBar>(nav->navigationBar()))
            b->setCustomBackgroundImage(named(bar));
    header_button::layout(*CancelButton, header_button::Kind::Plain, o);
    header_button::layout(*SendButton, header_button::Kind::Done, o);
    gfx::Image background = named(landscape ? "AttachBackground_land" : "AttachBackground");
    if (!background.isNull()) AttachBackground->setImage(background);

    if (landscape) {
        const double L = std::max(ui::Screen::mainScreen().bounds().width(), screenHeight);
        MessageField->setFrame({0, 0, L, 52});
        AttachButtonsView->setFrame({0, 52, L, 54});
        AttachView->setFrame({0, 106, L, 162});
    } else if (!tablet) {
        const double H = screenHeight;
        MessageField->setFrame({0, 0, 320, H - 334});
        AttachButtonsView->setFrame({0, H - 334, 320, 54});
        AttachView->setFrame({0, H - 280, 320, 216});
    } else {
        const ui::Rect b = view()->bounds();
        const double W = b.width(), V = b.height();
        const double K = MessageField->isFirstResponder() ? 0 : 216;
        MessageField->setFrame({0, 44, W, V - K - 98});
        AttachButtonsView->setFrame({0, V - K - 54, W, 54});
        AttachView->setFrame({0, V - K, W, 216});
    }
    // The panels inside the area and the pointer marks under their buttons.
    const ui::Rect area = AttachView->bounds();
    AttachScroll->setFrame(area);
    UploadingView->setFrame(area);
    MapView->setFrame({10, 10, area.width() - 20, area.height() - 20});
    AttachTable->setFrame({10, 10, area.width() - 20, 88});
    const double markY = AttachView->frame().y() - 7;
    auto placeMarks = [&](const std::shared_ptr<ui::Button>& under, const std::shared_ptr<ui::ImageView>& light,
                          const std::shared_ptr<ui::ImageView>& dark) {
        const ui::Rect f = under->frame();
        const double x = AttachButtonsView->frame().x() + f.x() + f.width() / 2 - 7;
        dark->setFrame({x, markY - 1, 14, 8});
        light->setFrame({x + 1, markY, 12, 7});
    };
    placeMarks(CameraButton, AttachArrow, AttachArrowDark);
    placeMarks(MapButton, AttachArrowMap, AttachArrowMapDark);
    placeMarks(SettingsButton, AttachArrowSettings, AttachArrowSettingsDark);
}

// --- Panels

void NewWallPostViewController::showPanel(Panel panel, bool animated) {
    if (!AttachScroll) return;
    auto apply = [this, panel] {
        const bool strip = panel == Panel::Strip && !(MessageField && MessageField->isFirstResponder());
        AttachArrow->setAlpha(strip ? 1 : 0);
        AttachArrowDark->setAlpha(strip ? 1 : 0);
        AttachArrowMap->setAlpha(panel == Panel::Place ? 1 : 0);
        AttachArrowMapDark->setAlpha(panel == Panel::Place ? 1 : 0);
        AttachArrowSettings->setAlpha(panel == Panel::Options ? 1 : 0);
        AttachArrowSettingsDark->setAlpha(panel == Panel::Options ? 1 : 0);
        AttachScroll->setAlpha(panel == Panel::Strip ? 1 : 0);
        MapView->setAlpha(panel == Panel::Place ? 1 : 0);
        AttachTable->setAlpha(panel == Panel::Options ? 1 : 0);
    };
    if (animated) ui::View::animateWithDurationAnimations(0.3, apply);
    else apply();
}

void NewWallPostViewController::setMapButtonBySwitch() {
    if (!MapButton || !MapViewSwitch) return;
    new_wall_post_palette::styleBarButton(*MapButton, MapViewSwitch->isOn() ? "NewPost_Location_Enabled" : "NewPost_Location",
                                          MapViewSwitch->isOn() ? new_wall_post_palette::kBarButtonOn
                                                                : new_wall_post_palette::kBarButton);
}

void NewWallPostViewController::setSettingsButtonActive(bool active) {
    if (!SettingsButton) return;
    new_wall_post_palette::styleBarButton(*SettingsButton, active ? "NewPost_Settings_Active" : "NewPost_Settings",
                                          active ? new_wall_post_palette::kBarButtonPressed
                                                 : new_wall_post_palette::kBarButton);
}

void NewWallPostViewController::MapButtonClick() {
    if (!MessageField) return;
    MessageField->resignFirstResponder();
    showPanel(Panel::Place, true);
    new_wall_post_palette::styleBarButton(*MapButton, "NewPost_Location_Active", new_wall_post_palette::kBarButtonPressed);
    setSettingsButtonActive(false);
}

void NewWallPostViewController::SettingsButtonClick() {
    if (!MessageField) return;
    MessageField->resignFirstResponder();
    showPanel(Panel::Options, true);
    setMapButtonBySwitch();
    setSettingsButtonActive(true);
}

void NewWallPostViewController::textViewDidBeginEditing(ui::TextView&) {
    showPanel(Panel::None, true);
    setMapButtonBySwitch();
    setSettingsButtonActive(false);
    if (core::Device::isTablet())
        willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0.25);
}

void NewWallPostViewController::textViewDidEndEditing(ui::TextView&) {
    if (!core::Device::isTablet()) return;
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0.25);
    showPanel(Panel::Strip, true);
}

void NewWallPostViewController::textViewDidChange(ui::TextView&) { updateSendButton(); }

void NewWallPostViewController::keyboardDidShow(const core::Notification&) {
    if (!core::Device::isTablet() || core::Device::profile()->platformVersion.rfind('5', 0) != 0) return;
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0.25);
}

void NewWallPostViewController::updateSendButton() {
    if (!SendButton || !MessageField) return;
    const std::string& text = MessageField->text();
    const bool hasText = text.find_first_not_of(" \n") != std::string::npos;
    SendButton->setEnabled(!attachments.empty() || hasText);
}

// --- Place

void NewWallPostViewController::MapSwitcherChanged() {
    if (!MapViewSwitch || !Map) return;
    const bool on = MapViewSwitch->isOn();
    Map->setShowsUserLocation(on);
    core::UserDefaults::standard()->setBool(kGeoEnabledKey, on);
    core::UserDefaults::standard()->synchronize();
    if (MapView && MapView->alpha() == 0) setMapButtonBySwitch();
    if (on) Map->updateUserLocation();
}

void NewWallPostViewController::mapViewDidUpdateUserLocation(ui::MapView& map, ui::Coordinate location) {
    lt = location.latitude;
    ln = location.longitude;
    map.setRegionAnimated({location, {0.01, 0.01}}, true);
}

void NewWallPostViewController::mapViewDidFailToLocateUserWithError(ui::MapView&, const std::string& description) {
    showAlert(description);
    if (MapView && MapView->alpha() == 0 && MapButton)
        new_wall_post_palette::styleBarButton(*MapButton, "NewPost_Location", new_wall_post_palette::kBarButton);
    if (MapViewSwitch) MapViewSwitch->setOn(false);
    if (Map) Map->setShowsUserLocation(false);
    core::UserDefaults::standard()->setBool(kGeoEnabledKey, false);
    core::UserDefaults::standard()->synchronize();
}

// --- Options

int NewWallPostViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return ownerUser || ownerGroup ? 2 : 0;
}

ui::TableViewCellPtr NewWallPostViewController::tableViewCellForRowAtIndexPath(ui::TableView& t,
                                                                              const ui::IndexPath& ip) {
    const bool was = ui::View::areAnimationsEnabled();
    ui::View::setAnimationsEnabled(false);
    auto cell = t.dequeueReusableCellWithIdentifier(kOptionsCell);
    std::shared_ptr<ui::Switch> toggle;
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kOptionsCell);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        toggle = std::make_shared<ui::Switch>();
        const ui::Size s = toggle->frame().size;
        toggle->setFrame({t.frame().width() - s.width - 4, 8, s.width, s.height});
        toggle->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
        std::weak_ptr<NewWallPostViewController> weak = me();
        toggle->addTargetActionForControlEvents(
            [weak](ui::Control& c, ui::ControlEvents) {
                if (auto composer = weak.lock()) composer->switchChange(static_cast<ui::Switch&>(c));
            },
            ui::ControlEventValueChanged);
        cell->contentView()->addSubview(toggle);
    } else {
        for (const auto& v : cell->contentView()->subviews())
            if (auto s = std::dynamic_pointer_cast<ui::Switch>(v)) toggle = s;
    }
    cell->textLabel()->setBackgroundColor(gfx::Color::clear());
    cell->textLabel()->setFont(gfx::Font("Helvetica-Bold", 15));
    toggle->setTag(ip.row);
    if (ownerGroup) {
        cell->textLabel()->setText(L(ip.row == 0 ? "FromGroup" : "FromGroupSign"));
        toggle->setOn(ip.row == 0 ? postFromGroup : postFromGroupSign);
        toggle->setEnabled(ip.row == 0 || postFromGroup);
        cell->textLabel()->setTextColor(ip.row == 0 || postFromGroup ? gfx::Color::black() : gfx::Color::gray(0.5));
    } else {
        cell->textLabel()->setText(L(ip.row == 0 ? "OnlyFriends" : "ExportTwitter"));
        toggle->setOn(ip.row == 0 ? onlyFriends : exportToTwitter);
        toggle->setEnabled(true);
    }
    ui::View::setAnimationsEnabled(was);
    return cell;
}

void NewWallPostViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, false);
}

void NewWallPostViewController::switchChange(ui::Switch& s) {
    const bool on = s.isOn();
    if (s.tag() == 0) {
        if (ownerGroup) {
            postFromGroup = on;
            // The signing row follows; its value stays as it was.
            if (AttachTable) AttachTable->reloadData();
        } else {
            onlyFriends = on;
        }
    } else if (s.tag() == 1) {
        if (ownerGroup) postFromGroupSign = on;
        else exportToTwitter = on;
    }
}

// --- Closing

void NewWallPostViewController::dismiss() {
    if (core::Device::isTablet()) iPadMainViewController::dismissPopover();
    auto parent = parentViewController();
    if (!parent) parent = presentingViewController();
    if (parent) dismissFrom(parent, 3);
    if (!handedOver_) deletePickedFiles();
}

void NewWallPostViewController::dismissFrom(const std::shared_ptr<ui::ViewController>& parent, int attempts) {
    // A post sent while the screen is still sliding in closes it once it is in place.
    if (parent->dismissModalViewControllerAnimated(true) || attempts <= 1) return;
    std::weak_ptr<ui::ViewController> later = parent;
    core::RunLoop::main().addTimer(ui::kModalTransitionDuration, 0, [later, attempts] {
        if (auto p = later.lock()) dismissFrom(p, attempts - 1);
    });
}

void NewWallPostViewController::cancelButtonPressed() {
    if (sending) {
        cancelAlert = std::make_shared<ui::AlertView>("", L("CancelSendig"), me(), L("No"),
                                                      std::vector<std::string>{L("Yes")});
        cancelAlert->show();
        return;
    }
    if (SendButton && SendButton->isEnabled()) {
        auto alert = std::make_shared<ui::AlertView>("", L("CancelPost"), me(), L("No"), std::vector<std::string>{L("Yes")});
        alert->setTag(kCancelPostAlert);
        alert->show();
        return;
    }
    dismiss();
    if (auto d = delegate.lock()) d->wallPostWillDismiss();
}

void NewWallPostViewController::popoverTryDismiss(const core::Notification&) {
    if (closed_ || !isViewLoaded()) return;
    if (!sending && !(SendButton && SendButton->isEnabled())) return;
    cancelButtonPressed();
    if (auto root = iPadMainViewController::Instance()) root->setPreventDismissPopover(true);
}

void NewWallPostViewController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) {
    if (cancelAlert && &alert == cancelAlert.get()) {
        auto keep = std::move(cancelAlert);
        if (index != 1 || !sending) return;
        closed_ = true;
        sending = false;
        MediaController::sharedController()->cancelWallUpload();
        ui::Application::sharedApplication().setIdleTimerDisabled(false);
        dismiss();
        if (auto d = delegate.lock()) d->wallPostWillDismiss();
        return;
    }
    if (alert.tag() == kCancelPostAlert && index == 1) dismiss();
}

void NewWallPostViewController::showAlert(const std::string& message) {
    auto alert = std::make_shared<ui::AlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    alert->show();
}
