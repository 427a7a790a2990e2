#include "shell/SettingsView.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Device.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "shell/ShellPalette.h"
#include "shell/UIApplicationCustom.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/ImagePickerSource.h"
#include "views/LoadingView.h"
#include "views/TamorImageLoader.h"
#include "views/UIButtonCustom.h"

namespace {

constexpr const char* kUserDidLoaded = "userDidLoaded";
constexpr int kSwitchTag = 100;  // the switch inside a "cell1" row

struct SwitchSetting {
    const char* key;
    bool inverted;
};
// By tag: the key and whether the switch shows its negation.
constexpr SwitchSetting kSwitches[] = {
    {"vibr", false},     {"sound", false},  {"label", false},     {"HideText", false},
    {"uploading", true}, {"retina", true},  {"badgem", true},     {"badgef", true},
    {"UseHTTPS", false}, {"SendByEnter", false}, {"CacheAudio", true}, {"CacheFromPosts", false},
};
constexpr int kSwitchCount = static_cast<int>(std::size(kSwitches));

struct Row {
    enum Kind { Switch, Action, Quality } kind;
    const char* label;
    int tag = -1;  // a switch's setting
};

std::shared_ptr<SettingsServices>& services() {
    static std::shared_ptr<SettingsServices> shared;
    return shared;
}

std::shared_ptr<core::UserDefaults> defaults() { return core::UserDefaults::standard(); }

const char* const kQualityTitles[] = {"Low", "Medium", "High"};

}  // namespace

void SettingsServices::setShared(std::shared_ptr<SettingsServices> s) { services() = std::move(s); }
std::shared_ptr<SettingsServices> SettingsServices::shared() { return services(); }

// --- Settings as stored

const char* SettingsView::keyForTag(int tag) { return tag >= 0 && tag < kSwitchCount ? kSwitches[tag].key : ""; }
bool SettingsView::isInvertedTag(int tag) { return tag >= 0 && tag < kSwitchCount && kSwitches[tag].inverted; }

bool SettingsView::switchStateForTag(int tag) {
    if (tag < 0 || tag >= kSwitchCount) return false;
    const bool stored = defaults()->boolForKey(kSwitches[tag].key);
    return kSwitches[tag].inverted ? !stored : stored;
}

bool SettingsView::pushSilenced() {
    auto value = defaults()->objectForKey("dnd");
    return value.is_number() && value.get<double>() > core::Clock::now();
}

// --- Life cycle

std::shared_ptr<SettingsView> SettingsView::init() {
    auto screen = std::shared_ptr<SettingsView>(new SettingsView());
    std::weak_ptr<SettingsView> weak = screen;
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kUserDidLoaded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->mySelfDidLoaded(n);
    });
    if (auto s = SettingsServices::shared()) s->loadUser(core::jsonToInt64(TamorAPIController::Instance()->user_id));
    return screen;
}

SettingsView::~SettingsView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (SettingsTable) {
        SettingsTable->setDataSource({});
        SettingsTable->setDelegate({});
    }
    if (valuePicker) {
        valuePicker->setDataSource({});
        valuePicker->setDelegate({});
    }
}

void SettingsView::loadView() {
    const bool tablet = UIApplicationCustom::iPadIdiom();
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, tablet ? 480.0 : 320.0, tablet ? 1004.0 : 367.0});
    root->setBackgroundColor(shell_palette::formBackground());
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    setView(root);

    SettingsTable = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
    SettingsTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(SettingsTable);

    // The header: photo, name and the change-photo button, scrolling with the table.
    TopView = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 78});
    TopView->setBackgroundColor(std::nullopt);
    AvatarImage = std::make_shared<ui::ImageView>(ui::Rect{18, 16, 49, 49});
    TopView->addSubview(AvatarImage);
    NameLabel = std::make_shared<ui::Label>(ui::Rect{78, 14, 230, 22});
    NameLabel->setFont(gfx::Font("Helvetica-Bold", 17));
    NameLabel->setBackgroundColor(std::nullopt);
    TopView->addSubview(NameLabel);
    ChangeAvatarButton = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect);
    ChangeAvatarButton->setFrame(ui::Rect{78, 38, 130, 28});
    std::weak_ptr<SettingsView> weak = std::static_pointer_cast<SettingsView>(self());
    ChangeAvatarButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->ChangeAvatarButtonClick();
        },
        ui::ControlEventTouchUpInside);
    TopView->addSubview(ChangeAvatarButton);
    SettingsTable->setTableHeaderView(TopView);

    LogoutButton = std::make_shared<ui::Button>();
    LogoutButton->setFrame(ui::Rect{0, 0, 70, 30});
    LogoutButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->LogoutButtonClick();
        },
        ui::ControlEventTouchUpInside);
    BackButton = std::make_shared<ui::Button>();
    BackButton->setFrame(ui::Rect{0, 0, 60, 30});
    BackButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->BackButtonPressed();
        },
        ui::ControlEventTouchUpInside);
}

void SettingsView::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    if (auto nav = navigationController(); nav && nav->isNavigationBarHidden()) nav->setNavigationBarHiddenAnimated(false, true);
    navigationItem()->setHidesBackButton(true);

    BackButton->setExclusiveTouch(true);
    BackButton->setTitleForState(core::Strings::localized("Back"), ui::ControlStateNormal);
    updateSizeForTitle(*BackButton, true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));

    setTitleHeader(core::Strings::localized("Settings"));

    LogoutButton->setTitleForState(core::Strings::localized("Logout"), ui::ControlStateNormal);
    updateSizeForTitle(*LogoutButton, false);
    LogoutButton->setBackgroundImageForState(shell_palette::stretchable("Header_Button", 8, 15), ui::ControlStateNormal);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(LogoutButton), false);

    updateAvatar();
    SettingsTable->setBackgroundColor(gfx::Color::clear());
    ChangeAvatarButton->setTitleForState(core::Strings::localized("Change photo"), ui::ControlStateNormal);

    auto me = std::static_pointer_cast<SettingsView>(self());
    SettingsTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    SettingsTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    if (auto s = SettingsServices::shared()) s->loadUser(core::jsonToInt64(TamorAPIController::Instance()->user_id));
    SettingsTable->reloadData();
    applyLayout(ui::Application::sharedApplication().statusBarOrientation(), 0);
}

void SettingsView::viewWillAppear(bool) {
    applyLayout(ui::Application::sharedApplication().statusBarOrientation(), 0);
    SettingsTable->reloadData();
}

void SettingsView::viewDidUnload() {
    SettingsTable.reset();
    AvatarImage.reset();
    NameLabel.reset();
    LogoutButton.reset();
    BackButton.reset();
    ChangeAvatarButton.reset();
}

void SettingsView::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    applyLayout(o, duration);
}

void SettingsView::applyLayout(core::Orientation orientation, double duration) {
    const bool tablet = UIApplicationCustom::iPadIdiom();
    const bool landscapePhone = !tablet && core::isLandscape(orientation);
    ui::View::animateWithDurationAnimations(duration, [&] {
        for (const auto& b : {LogoutButton, BackButton}) {
            ui::Rect f = b->frame();
            f.size.height = landscapePhone ? 24 : 30;
            b->setFrame(f);
        }
        BackButton->setBackgroundImageForState(
            shell_palette::stretchable(landscapePhone ? "Header_Back_Landscape" : "Header_Back", 15, 10),
            ui::ControlStateNormal);
        if (tablet) {
            const ui::Rect b = view()->bounds();
            SettingsTable->setFrame(ui::Rect{0, 40, b.width(), b.height() - 40});
            TopView->setAutoresizingMask(ui::AutoresizingFlexibleRightMargin | ui::AutoresizingFlexibleBottomMargin);
            TopView->setFrame(ui::Rect{20, TopView->frame().y(), 440, TopView->frame().height()});
        }
    });
}

// --- Photo and name

void SettingsView::updateAvatar() {
    if (!AvatarImage || !NameLabel) return;
    auto user = APIStorage::sharedStorage()->getUser(core::jsonToInt64(TamorAPIController::Instance()->user_id));
    const gfx::Image placeholder = gfx::Image::named("AvatarLoading_10");
    if (!user) {
        NameLabel->setText("...");
        AvatarImage->setImage(placeholder);
        return;
    }
    NameLabel->setText(user->first_name.toString() + " " + user->last_name.toString());
    const std::string url =
        ui::Screen::mainScreen().scale() >= 2 ? user->photo_medium_rec.toString() : user->photo_rec.toString();
    auto loader = TamorImageLoader::Instance();
    gfx::Image image = loader->getImageFromMemoryForImageViewAndFilterCancel(url, AvatarImage, kAvatarFilter, true);
    if (!image.isNull()) {
        AvatarImage->setImage(image);
        return;
    }
    AvatarImage->setImage(placeholder);
    loader->loadImageAndImageViewAndFilterCancel(url, AvatarImage, kAvatarFilter, true);
}

void SettingsView::mySelfDidLoaded(const core::Notification& n) {
    auto user = n.objectAs<TamorUser>();
    if (!user || user->uid.toInt64() != core::jsonToInt64(TamorAPIController::Instance()->user_id)) return;
    updateAvatar();
}

// --- Table

namespace {

std::vector<Row> rowsOf(int section, bool silenced) {
    switch (section) {
        case 0: return {{Row::Switch, "Vibrate", 0}, {Row::Switch, "Sound", 1}, {Row::Switch, "Banner", 2}};
        case 1: return {{Row::Action, "DeleteCache"}};
        case 2:
            if (silenced) return {{Row::Switch, "HideText", 3}, {Row::Action, "Cancel"}};
            return {{Row::Switch, "HideText", 3}, {Row::Action, "Dont1hour"}, {Row::Action, "Dont8hour"}};
        case 3: return {{Row::Switch, "UploadingImages", 4}, {Row::Switch, "RetinaImages", 5}, {Row::Quality, "ImageViewQuality"}};
        case 4: return {{Row::Switch, "BadgeMessages", 6}, {Row::Switch, "BadgeFriends", 7}};
        case 5: return {{Row::Switch, "UseHTTPS", 8}};
        case 6: return {{Row::Switch, "SendByEnter", 9}};
        case 7: return {{Row::Switch, "CacheAudio", 10}, {Row::Switch, "CacheFromPosts", 11}, {Row::Action, "DeleteCache"}};
        default: return {};
    }
}

}  // namespace

int SettingsView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    if (section == 2) disablePush = pushSilenced();
    return static_cast<int>(rowsOf(section, disablePush).size());
}

std::string SettingsView::tableViewTitleForHeaderInSection(ui::TableView&, int section) {
    static const char* const headers[] = {"In-app notifications", "Cache", "Push notifications", "Images",
                                          "Badge", "Other", "MessagesStatus", "audio"};
    return section >= 0 && section < 8 ? core::Strings::localized(headers[section]) : std::string();
}

std::string SettingsView::tableViewTitleForFooterInSection(ui::TableView&, int section) {
    switch (section) {
        case 0: return core::Strings::localized("SettingsFooter1");
        case 1: return core::Strings::localized("SettingsFooter3");
        case 2: {
            if (!disablePush) return core::Strings::localized("SettingsFooter2");
            std::string text = core::Strings::localized("PushDnd");
            const std::string until = core::DateFormatter("HH:mm").format(defaults()->doubleForKey("dnd"));
            if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, until);
            return text;
        }
        case 3: return core::Strings::localized("SettingsFooter4");
        default: return {};
    }
}

ui::TableViewCellPtr SettingsView::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    auto rows = rowsOf(ip.section, disablePush);
    if (ip.row < 0 || ip.row >= static_cast<int>(rows.size())) return std::make_shared<ui::TableViewCell>();
    const Row& row = rows[static_cast<std::size_t>(ip.row)];
    if (row.kind == Row::Switch) {
        auto cell = table.dequeueReusableCellWithIdentifier("cell1");
        std::shared_ptr<ui::Switch> toggle;
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell1");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            toggle = std::make_shared<ui::Switch>();
            toggle->setFrame(ui::Rect{320 - toggle->frame().width() - 4, 8, toggle->frame().width(), toggle->frame().height()});
            toggle->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
            toggle->setTag(kSwitchTag);
            std::weak_ptr<SettingsView> weak = std::static_pointer_cast<SettingsView>(self());
            toggle->addTargetActionForControlEvents(
                [weak](ui::Control& control, ui::ControlEvents) {
                    auto s = weak.lock();
                    auto& sw = static_cast<ui::Switch&>(control);
                    if (s) s->switchChange(sw.tag() - kSwitchTag - 1, sw.isOn());
                },
                ui::ControlEventValueChanged);
            cell->contentView()->addSubview(toggle);
            cell->textLabel()->setFont(gfx::Font("Helvetica-Bold", 17));
            cell->textLabel()->setBackgroundColor(gfx::Color::clear());
        } else {
            toggle = std::dynamic_pointer_cast<ui::Switch>(cell->contentView()->viewWithTag(kSwitchTag));
            if (!toggle) {
                for (const auto& sub : cell->contentView()->subviews())
                    if (auto s = std::dynamic_pointer_cast<ui::Switch>(sub)) toggle = s;
            }
        }
        cell->textLabel()->setText(core::Strings::localized(row.label));
        if (toggle) {
            // The view tag carries the setting's tag (offset, so that 0 stays "no tag").
            toggle->setTag(kSwitchTag + 1 + row.tag);
            toggle->setOn(switchStateForTag(row.tag));
        }
        return cell;
    }
    if (row.kind == Row::Quality) {
        auto cell = table.dequeueReusableCellWithIdentifier("cell3");
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "cell3");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        cell->textLabel()->setText(core::Strings::localized(row.label));
        const auto quality = defaults()->integerForKey("ViewQuality");
        cell->detailTextLabel()->setText(quality >= 0 && quality <= 2 ? core::Strings::localized(kQualityTitles[quality]) : "");
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("cell2");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cell2");
    const std::string label = row.label;
    const bool silence = label == "Dont1hour" || label == "Dont8hour";
    cell->textLabel()->setText(core::Strings::localized(label));
    cell->textLabel()->setFont(gfx::Font("Helvetica-Bold", 17));
    cell->textLabel()->setTextAlignment(silence ? ui::TextAlignment::Left : ui::TextAlignment::Center);
    // Without a push token the service has nothing to silence: the two rows show as inactive,
    // as they act on nothing then.
    const bool inactive = silence && defaults()->stringForKey("push_token").value_or("").empty();
    cell->textLabel()->setTextColor(inactive ? gfx::Color::gray(0.6) : gfx::Color::black());
    cell->setSelectionStyle(inactive ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Blue);
    return cell;
}

void SettingsView::switchChange(int tag, bool on) {
    auto d = defaults();
    if (tag == 8) {
        TamorAPIController::Instance()->setUseHTTPS(on);  // stores "UseHTTPS" itself
        d->synchronize();
        return;
    }
    if (tag < 0 || tag >= kSwitchCount) return;
    d->setBool(kSwitches[tag].key, kSwitches[tag].inverted ? !on : on);
    d->synchronize();
    if (tag == 3) TamorAPIController::Instance()->registerPush();  // the service learns the no-text flag
}

void SettingsView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const bool deleteImages = ip.section == 1;
    const bool deleteAudio = ip.section == 7 && ip.row == 2;
    if (deleteImages || deleteAudio) {
        auto sheet = std::make_shared<ui::ActionSheet>(
            core::Strings::localized("AreYouSure"), std::static_pointer_cast<ui::ActionSheetDelegate>(std::static_pointer_cast<SettingsView>(self())),
            core::Strings::localized("Cancel"), core::Strings::localized("Delete"), std::vector<std::string>{});
        sheet->setTag(deleteImages ? kImageCacheSheet : kAudioCacheSheet);
        ui::Rect rect;
        if (auto cell = table.cellForRowAtIndexPath(ip)) rect = cell->frame();
        showSheet(sheet, rect, SettingsTable);
    } else if (ip.section == 2 && !disablePush && (ip.row == 1 || ip.row == 2)) {
        setSilence(ip.row == 1 ? kOneHour : kEightHours);
    } else if (ip.section == 2 && disablePush && ip.row == 1) {
        cancelSilence();
    } else if (ip.section == 3 && ip.row == 2) {
        showQualityPicker(ip);
    }
    table.deselectRowAtIndexPathAnimated(ip, true);
}

void SettingsView::setSilence(int seconds) {
    auto d = defaults();
    const std::string token = d->stringForKey("push_token").value_or("");
    if (token.empty()) return;  // without a device there is nothing to silence
    auto request = std::make_shared<account_setSilenceMode_req>();
    request->token = token;
    request->time = seconds;
    TamorAPIController::Instance()->sendRequest(request);
    const bool existed = !d->objectForKey("dnd").is_null();
    d->setDouble("dnd", core::Clock::now() + seconds);
    d->synchronize();
    if (existed) SettingsTable->reloadData();
    else SettingsTable->reloadSectionsWithRowAnimation({2}, ui::TableViewRowAnimation::Fade);
}

void SettingsView::cancelSilence() {
    auto d = defaults();
    auto request = std::make_shared<account_setSilenceMode_req>();
    request->token = d->stringForKey("push_token").value_or("");
    request->time = 0;
    TamorAPIController::Instance()->sendRequest(request);
    d->removeObjectForKey("dnd");
    d->synchronize();
    SettingsTable->reloadSectionsWithRowAnimation({2}, ui::TableViewRowAnimation::Fade);
}

// --- Image quality

void SettingsView::showQualityPicker(const ui::IndexPath& ip) {
    valuePicker = std::make_shared<ui::PickerView>();
    valuePicker->setShowsSelectionIndicator(true);
    auto me = std::static_pointer_cast<SettingsView>(self());
    valuePicker->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(me));
    valuePicker->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(me));
    const auto stored = defaults()->integerForKey("ViewQuality");
    valuePicker->selectRowInComponentAnimated(static_cast<int>(std::clamp<std::int64_t>(stored, 0, 2)), 0, false);

    if (UIApplicationCustom::iPadIdiom()) {
        auto holder = std::make_shared<ui::ViewController>();
        holder->view()->setFrame(ui::Rect{0, 0, 320, 216});
        valuePicker->setFrame(ui::Rect{0, 0, 320, 216});
        holder->view()->addSubview(valuePicker);
        valuePickerPopover = std::make_shared<ui::PopoverController>(holder);
        valuePickerPopover->setPopoverContentSizeAnimated(ui::Size{320, 216}, false);
        ui::Rect rect;
        if (auto cell = SettingsTable->cellForRowAtIndexPath(ip)) rect = cell->frame();
        valuePickerPopover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(rect, SettingsTable,
                                                                                         ui::PopoverArrowDirectionAny, true);
        return;
    }
    valuePickerSheet = std::make_shared<ui::ActionSheet>("", std::static_pointer_cast<ui::ActionSheetDelegate>(me), "", "",
                                                         std::vector<std::string>{});
    valuePickerSheet->setTag(kPickerSheet);
    valuePickerSheet->setActionSheetStyle(ui::ActionSheetStyle::BlackTranslucent);
    const bool landscape = core::isLandscape(ui::Application::sharedApplication().statusBarOrientation());
    const double screenHeight = ui::Screen::mainScreen().bounds().height();
    valuePicker->setFrame(ui::Rect{0, 40, valuePicker->frame().width(), valuePicker->frame().height()});
    valuePickerSheet->addSubview(valuePicker);
    auto close = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{core::Strings::localized("Close")});
    close->setMomentary(true);
    close->setFrame(landscape ? ui::Rect{screenHeight - 80, 7, 70, 30} : ui::Rect{240, 7, 70, 30});
    close->setTintColor(gfx::Color::black());
    std::weak_ptr<SettingsView> weak = me;
    close->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->dismissActionSheet();
        },
        ui::ControlEventValueChanged);
    valuePickerSheet->addSubview(close);
    valuePickerSheet->showInView(view());
    ui::View::animateWithDurationAnimations(0.3, [&] {
        valuePickerSheet->setBounds(landscape ? ui::Rect{0, 0, screenHeight, 380} : ui::Rect{0, 0, 320, 485});
    });
}

std::string SettingsView::pickerViewTitleForRowForComponent(ui::PickerView&, int row, int) {
    return row >= 0 && row < 3 ? core::Strings::localized(kQualityTitles[row]) : std::string();
}

void SettingsView::pickerViewDidSelectRowInComponent(ui::PickerView&, int row, int) {
    defaults()->setInteger("ViewQuality", row);
    defaults()->synchronize();
    dismissPicker(true);
    if (SettingsTable) SettingsTable->reloadData();
}

void SettingsView::dismissActionSheet() { dismissPicker(true); }

void SettingsView::dismissPicker(bool animated) {
    if (valuePickerSheet) {
        auto sheet = std::move(valuePickerSheet);
        sheet->dismissWithClickedButtonIndexAnimated(0, animated);
    }
    if (valuePickerPopover) {
        auto popover = std::move(valuePickerPopover);
        popover->dismissPopoverAnimated(animated);
    }
}

// --- Sheets

void SettingsView::showSheet(const std::shared_ptr<ui::ActionSheet>& sheet, const ui::Rect& tabletRect,
                             const std::shared_ptr<ui::View>& tabletView) {
    if (UIApplicationCustom::iPadIdiom() && tabletView) sheet->showFromRectInViewAnimated(tabletRect, tabletView, true);
    else sheet->showInView(view());
}

void SettingsView::LogoutButtonClick() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        core::Strings::localized("AreYouSure"), std::static_pointer_cast<ui::ActionSheetDelegate>(std::static_pointer_cast<SettingsView>(self())),
        core::Strings::localized("Cancel"), core::Strings::localized("Logout"), std::vector<std::string>{});
    sheet->setTag(kLogoutSheet);
    showSheet(sheet, LogoutButton->frame(), LogoutButton->superview());
}

void SettingsView::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int buttonIndex) {
    switch (sheet.tag()) {
        case kPhotoSheet:
            if (buttonIndex == 0) choosePhotoSource(ui::ImagePickerControllerSourceType::Camera);
            else if (buttonIndex == 1) choosePhotoSource(ui::ImagePickerControllerSourceType::PhotoLibrary);
            break;
        case kLogoutSheet:
            if (buttonIndex == 0) TamorAPIController::Instance()->logout();
            break;
        case kImageCacheSheet:
        case kAudioCacheSheet:
            if (buttonIndex == 0) emptyCache(sheet.tag() == kAudioCacheSheet);
            break;
        default:
            break;
    }
}

void SettingsView::emptyCache(bool audio) {
    auto overlay = LoadingView::sharedLoadingView();
    overlay->show();
    // One short pass of the loop, so that the overlay is drawn before the work blocks it.
    core::RunLoop::main().runOnce(0.001);
    if (audio) {
        if (auto s = SettingsServices::shared()) s->cleanAudioCache();
    } else {
        TamorImageLoader::Instance()->cleanDisk(true);
    }
    overlay->hide();
}

// --- Profile photo

void SettingsView::ChangeAvatarButtonClick() {
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera)) {
        choosePhotoSource(ui::ImagePickerControllerSourceType::PhotoLibrary);
        return;
    }
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<ui::ActionSheetDelegate>(std::static_pointer_cast<SettingsView>(self())), core::Strings::localized("Cancel"),
        "", std::vector<std::string>{core::Strings::localized("FromCamera"), core::Strings::localized("FromLibrary")});
    sheet->setTag(kPhotoSheet);
    showSheet(sheet, ChangeAvatarButton->convertRectToView(ChangeAvatarButton->bounds(), SettingsTable.get()), SettingsTable);
}

void SettingsView::choosePhotoSource(ui::ImagePickerControllerSourceType source) {
    if (!imagePickerSourceAvailable(source)) return;
    imagePicker_ = std::make_shared<ui::ImagePickerController>();
    imagePicker_->setSourceType(source);
    imagePicker_->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(std::static_pointer_cast<SettingsView>(self())));
    if (UIApplicationCustom::iPadIdiom()) {
        iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(
            imagePicker_, ui::Size{320, 480}, ChangeAvatarButton->convertRectToView(ChangeAvatarButton->bounds(), SettingsTable.get()),
            SettingsTable);
        return;
    }
    if (auto nav = navigationController()) nav->presentModalViewControllerAnimated(imagePicker_, true);
}

void SettingsView::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                      const ui::ImagePickerMediaInfo& info) {
    if (UIApplicationCustom::iPadIdiom()) iPadMainViewController::dismissPopover();
    if (picker.presentingViewController()) picker.dismissModalViewControllerAnimated(true);
    imagePicker_.reset();
    std::string error;
    const std::string jpeg = info.originalImage.encodeJPEG(1.0, &error);
    if (jpeg.empty()) {
        core::logError("settings: the picked photo could not be encoded: " + error);
    } else {
        const std::string path = MainViewController::defaultDocumentsPath() + "/" + core::makeGuid() + ".jpg";
        if (auto failure = core::writeFileAtomically(path, jpeg)) {
            core::logError("settings: the picked photo could not be written: " + failure->description());
        } else if (auto s = SettingsServices::shared()) {
            s->setProfileImage(path);
        }
    }
    viewWillAppear(false);
}

void SettingsView::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    // On the tablet the library stands in the root's popover, which nothing else would close.
    if (UIApplicationCustom::iPadIdiom()) iPadMainViewController::dismissPopover();
    if (picker.presentingViewController()) picker.dismissModalViewControllerAnimated(true);
    imagePicker_.reset();
    viewWillAppear(false);
}

// --- Navigation

void SettingsView::BackButtonPressed() {
    screen_exit::leave(*this);
}

namespace {
const core::Seam settingsServicesSeam{"SettingsServices", [] { return SettingsServices::shared() != nullptr; }};
}  // namespace
