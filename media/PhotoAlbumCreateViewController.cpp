#include "media/PhotoAlbumCreateViewController.h"

#include <algorithm>
#include <cstdio>

#include "SDK/methods/PhotosMethods.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/ScreenExit.h"
#include "shell/iPadMainViewController.h"
#include "views/HeaderButton.h"
#include "views/LoadingView.h"

namespace {

double keyboardDuration(const core::Notification& n) {
    return n.userInfo.is_object() ? n.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25) : 0.25;
}

// The key of a privacy level, built from its format and then looked up.
std::string levelKey(const char* format, int level) {
    char key[64];
    std::snprintf(key, sizeof key, format, level);
    return core::Strings::localized(key);
}

}  // namespace

std::shared_ptr<PhotoAlbumCreateViewController> PhotoAlbumCreateViewController::create() {
    std::shared_ptr<PhotoAlbumCreateViewController> form(new PhotoAlbumCreateViewController());
    form->setContentSizeForViewInPopover({320, 480});
    return form;
}

PhotoAlbumCreateViewController::~PhotoAlbumCreateViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (privacyPicker) {
        privacyPicker->setDelegate(std::weak_ptr<ui::PickerViewDelegate>());
        privacyPicker->setDataSource(std::weak_ptr<ui::PickerViewDataSource>());
    }
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (creating) LoadingView::sharedLoadingView()->hide();
}

std::string PhotoAlbumCreateViewController::privacyTitle(int row) const {
    return levelKey(gid.empty() ? "available %d" : "available group %d", row + 1);
}

void PhotoAlbumCreateViewController::loadView() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto root = std::make_shared<ui::View>(screen);
    root->setBackgroundColor(gfx::Color::rgb255(233, 237, 240));
    const double H = screen.height();
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, screen.width(), H - 280}, ui::TableViewStyle::Grouped);
    table->setSeparatorColor(gfx::Color::gray(180 / 255.0));
    root->addSubview(table);
    privacyPicker = std::make_shared<ui::PickerView>(ui::Rect{0, H - 280, screen.width(), 216});
    privacyPicker->setShowsSelectionIndicator(true);
    root->addSubview(privacyPicker);

    nameCell = std::make_shared<ui::TableViewCell>();
    nameField = std::make_shared<ui::TextField>(ui::Rect{10, 11, screen.width() - 40, 22});
    nameField->setPlaceholder(core::Strings::localized("photoalbum name"));
    nameCell->contentView()->addSubview(nameField);

    privacyCell = std::make_shared<ui::TableViewCell>();
    avalibleLabel = std::make_shared<ui::Label>(ui::Rect{10, 11, 120, 22});
    avalibleLabel->setText(core::Strings::localized("available"));
    avalibleLabel->setBackgroundColor(gfx::Color::clear());
    privacyLabel = std::make_shared<ui::Label>(ui::Rect{130, 11, screen.width() - 160, 22});
    privacyLabel->setTextAlignment(ui::TextAlignment::Right);
    privacyLabel->setBackgroundColor(gfx::Color::clear());
    privacyCell->contentView()->addSubview(avalibleLabel);
    privacyCell->contentView()->addSubview(privacyLabel);

    descriptionCell = std::make_shared<ui::TableViewCell>();
    descriptionField = std::make_shared<ui::TextView>(ui::Rect{4, 4, screen.width() - 28, 82});
    descriptionField->setBackgroundColor(gfx::Color::clear());
    descriptionFieldPlaceholder = std::make_shared<ui::Label>(ui::Rect{10, 8, screen.width() - 40, 22});
    descriptionFieldPlaceholder->setText(core::Strings::localized("description"));
    descriptionFieldPlaceholder->setTextColor(gfx::Color::gray(0.7));
    descriptionFieldPlaceholder->setBackgroundColor(gfx::Color::clear());
    descriptionFieldPlaceholder->setUserInteractionEnabled(false);
    descriptionCell->contentView()->addSubview(descriptionField);
    descriptionCell->contentView()->addSubview(descriptionFieldPlaceholder);
    for (const auto& cell : {nameCell, privacyCell, descriptionCell})
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setView(root);
}

void PhotoAlbumCreateViewController::viewDidLoad() {
    setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<PhotoAlbumCreateViewController>(self());
    table->setDataSource(me);
    table->setDelegate(me);
    privacyPicker->setDataSource(me);
    privacyPicker->setDelegate(me);
    descriptionField->setDelegate(me);
    std::weak_ptr<PhotoAlbumCreateViewController> weak = me;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(this, kPhotoAlbumDidCreated, [weak](const core::Notification& n) {
        if (auto form = weak.lock()) form->photoAlbumDidCreated(n);
    });
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const core::Notification& n) {
        if (auto form = weak.lock()) form->keyboardWillShow(n);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const core::Notification& n) {
        if (auto form = weak.lock()) form->keyboardWillHide(n);
    });
    BackButton = header_button::make(core::Strings::localized("Back"), header_button::Kind::Back, [weak] {
        if (auto form = weak.lock()) form->BackButtonPressed();
    });
    DoneButton = header_button::make(core::Strings::localized("Done"), header_button::Kind::Plain, [weak] {
        if (auto form = weak.lock()) form->doneButtonClick();
    });
    navigationItem()->setHidesBackButton(true);
    setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(DoneButton), false);
    setTitleHeader(core::Strings::localized("New album"));
    // The member's first level, also in a group's form, until one is picked.
    privacyLabel->setText(levelKey("available %d", privacyNum + 1));
    table->setContentOffset({0, 5});
    nameField->becomeFirstResponder();
}

void PhotoAlbumCreateViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    // The keyboard may already be up for another field, and then announces nothing new.
    if (ui::Keyboard::shared().isVisible() && !isFieldEditing) {
        const core::Orientation o = core::Device::orientation();
        isFieldEditing = true;
        exSpace = ui::Keyboard::heightFor(core::Device::profile()->idiom, o) - (core::isLandscape(o) ? 162 : 216);
    }
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
    ignoreKeyboard = false;
    navigationItem()->setHidesBackButton(true);
    table->layoutIfNeeded();
}

void PhotoAlbumCreateViewController::viewDidLayoutSubviews() {
    CContainerViewController::viewDidLayoutSubviews();
    // In the popover the form's own size, not the screen's, places the picker.
    if (core::Device::isTablet()) updateInterfaceForOrientation(core::Device::orientation());
}

void PhotoAlbumCreateViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    ignoreKeyboard = true;
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        header_button::layout(*BackButton, header_button::Kind::Back, o);
        header_button::layout(*DoneButton, header_button::Kind::Plain, o);
        updateInterfaceForOrientation(o);
    });
}

void PhotoAlbumCreateViewController::updateInterfaceForOrientation(core::Orientation o) {
    if (!table || !privacyPicker) return;
    constexpr double kPicker = 216;
    if (core::Device::isTablet()) {
        const ui::Rect b = view()->bounds();
        const double w = b.width(), h = b.height();
        privacyPicker->setFrame({0, isFieldEditing ? h : h - kPicker, w, kPicker});
        table->setFrame({0, 44, isFieldEditing ? 320 : w, h - 44});
        return;
    }
    // The long side of the screen; 280 is the header, the status bar and the picker.
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const double H = std::max(screen.width(), screen.height());
    if (core::isLandscape(o)) {
        privacyPicker->setFrame({0, isFieldEditing ? 320.0 : 52.0, H, kPicker});
        table->setFrame({0, 0, H, isFieldEditing ? 106 - exSpace : 52});
    } else {
        privacyPicker->setFrame({0, isFieldEditing ? H : H - 280, 320, kPicker});
        table->setFrame({0, 0, 320, H - 280 - (isFieldEditing ? exSpace : 0)});
    }
}

void PhotoAlbumCreateViewController::keyboardWillShow(const core::Notification& n) {
    if (n.userInfo.is_object() && n.userInfo.contains(ui::kKeyboardFrameEndUserInfoKey))
        keyboardSize = ui::rectFromJson(n.userInfo[ui::kKeyboardFrameEndUserInfoKey]).size;
    const core::Orientation o = core::Device::orientation();
    // The frame is in the screen's portrait coordinates: in landscape its width is the height.
    exSpace = core::isLandscape(o) ? keyboardSize.width - 162 : keyboardSize.height - 216;
    if (ignoreKeyboard) return;
    isFieldEditing = true;
    ui::View::animateWithDurationAnimations(keyboardDuration(n), [this, o] { updateInterfaceForOrientation(o); });
}

void PhotoAlbumCreateViewController::keyboardWillHide(const core::Notification& n) {
    if (ignoreKeyboard) return;
    isFieldEditing = false;
    const core::Orientation o = core::Device::orientation();
    ui::View::animateWithDurationAnimations(keyboardDuration(n), [this, o] { updateInterfaceForOrientation(o); });
    keyboardSize = {};
}

ui::TableViewCellPtr PhotoAlbumCreateViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath& ip) {
    return ip.row == 0 ? nameCell : ip.row == 1 ? privacyCell : descriptionCell;
}

double PhotoAlbumCreateViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.row == 2 ? 90 : 44;
}

void PhotoAlbumCreateViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (ip.row == 1) {
        descriptionField->resignFirstResponder();
        nameField->resignFirstResponder();
    }
    t.deselectRowAtIndexPathAnimated(ip, true);
}

void PhotoAlbumCreateViewController::pickerViewDidSelectRowInComponent(ui::PickerView&, int row, int) {
    privacyNum = row;
    privacyLabel->setText(privacyTitle(row));
    descriptionField->becomeFirstResponder();
}

void PhotoAlbumCreateViewController::textViewDidChange(ui::TextView& view) {
    descriptionFieldPlaceholder->setHidden(!view.text().empty());
}

void PhotoAlbumCreateViewController::doneButtonClick() {
    if (creating) return;
    if (nameField->text().empty()) {
        showError(core::Strings::localized("AlbumErrorName"));
        return;
    }
    creating = true;
    MediaController::sharedController()->createPhotoAlbumWithNameWithDescriptionAndPrivacyAndGid(
        nameField->text(), descriptionField->text(), privacyNum, gid);
    LoadingView::sharedLoadingView()->show();
}

void PhotoAlbumCreateViewController::photoAlbumDidCreated(const core::Notification& n) {
    if (!creating) return;
    creating = false;
    LoadingView::sharedLoadingView()->hide();
    auto request = n.objectAs<photos_createAlbum_req>();
    auto answer = request ? request->responseAs<photos_createAlbum_res>() : nullptr;
    // A refused or lost creation is said so; the form keeps what was typed for another try.
    if (!answer || !answer->isSuccess() || !answer->album || answer->album->aid.empty()) {
        std::string message = core::Strings::localized("AlbumErrorCreate");
        if (answer && !answer->error_msg.emptyText()) message += "\n" + answer->error_msg.toString();
        showError(message);
        return;
    }
    if (auto d = delegate.lock()) d->photoAlbumDidCreated(answer->album);
    // On the tablet the form is a popover's content, on the phone a pushed screen.
    BackButtonPressed();
}

void PhotoAlbumCreateViewController::showError(const std::string& message) {
    auto alert = std::make_shared<ui::AlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    alert->show();
}

void PhotoAlbumCreateViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}
