#include "walls/TopicCreateViewController.h"

#include "SDK/model/TamorTopic.h"
#include "SDK/util/TamorUtilities.h"
#include "people/PeopleHeader.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/iPadMainViewController.h"
#include "views/LoadingView.h"
#include "walls/BoardRows.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"

namespace {

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r\v\f";
    const auto b = text.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

double keyboardDuration(const core::Notification& n) {
    return n.userInfo.is_object() ? n.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25) : 0.25;
}

}  // namespace

std::shared_ptr<TopicCreateViewController> TopicCreateViewController::init() {
    auto form = std::shared_ptr<TopicCreateViewController>(new TopicCreateViewController());
    form->guid = TamorUtilities::generateGUID();
    form->setContentSizeForViewInPopover({320, 480});
    return form;
}

TopicCreateViewController::~TopicCreateViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (descriptionField) descriptionField->setDelegate(std::weak_ptr<ui::TextViewDelegate>());
    if (sending) LoadingView::sharedLoadingView()->hide();
}

void TopicCreateViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<TopicCreateViewController>(shared_from_this());
    std::weak_ptr<TopicCreateViewController> weak = me;
    const ui::Rect b = view()->bounds();
    view()->setBackgroundColor(gfx::Color::rgb255(242, 244, 247));
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, b.width(), b.height()}, ui::TableViewStyle::Grouped);
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(table);

    nameCell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "nameCell");
    nameCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameField = std::make_shared<ui::TextField>(ui::Rect{10, 11, 280, 22});
    nameField->setFont(gfx::Font::systemFont(16));
    nameField->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    nameCell->contentView()->addSubview(nameField);

    descriptionCell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "descriptionCell");
    descriptionCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    descriptionField = std::make_shared<ui::TextView>(ui::Rect{2, 2, 296, 130});
    descriptionField->setFont(gfx::Font::systemFont(16));
    descriptionField->setBackgroundColor(gfx::Color::clear());
    descriptionField->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    descriptionField->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(me));
    descriptionFieldPlaceholder = std::make_shared<ui::Label>(ui::Rect{10, 9, 280, 20});
    descriptionFieldPlaceholder->setFont(gfx::Font::systemFont(16));
    descriptionFieldPlaceholder->setTextColor(gfx::Color::gray(0.7));
    descriptionFieldPlaceholder->setBackgroundColor(gfx::Color::clear());
    descriptionCell->contentView()->addSubview(descriptionField);
    descriptionCell->contentView()->addSubview(descriptionFieldPlaceholder);

    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    DoneButton = people_header::button("Done", people_header::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->doneButtonClick();
    });
}

void TopicCreateViewController::viewDidLoad() {
    if (core::Device::isTablet()) setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<TopicCreateViewController>(shared_from_this());
    std::weak_ptr<TopicCreateViewController> weak = me;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->keyboardWillShow(n);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->keyboardWillBeHidden(n);
    });
    center.addObserver(this, kGroupTopicDidAdded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->groupTopicDidAdded(n);
    });
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    setTitleHeader(core::Strings::localized("New topic"));
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(DoneButton), false);
    nameField->setPlaceholder(core::Strings::localized("Title"));
    descriptionFieldPlaceholder->setText(core::Strings::localized("Comment"));
    nameField->becomeFirstResponder();
    table->setSeparatorColor(gfx::Color::rgb255(180, 180, 180));
}

void TopicCreateViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
    ignoreKeyboard = false;
    navigationItem()->setHidesBackButton(true);
    updateInterfaceForOrientation(core::Device::orientation());
}

void TopicCreateViewController::viewDidLayoutSubviews() {
    CContainerViewController::viewDidLayoutSubviews();
    if (core::Device::isTablet() && !ignoreKeyboard) {
        willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
        ignoreKeyboard = false;
    }
}

unsigned TopicCreateViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

void TopicCreateViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    ignoreKeyboard = true;
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        people_header::layoutButton(*DoneButton, people_header::Kind::Plain, o);
        updateInterfaceForOrientation(o);
    });
}

void TopicCreateViewController::updateInterfaceForOrientation(core::Orientation o) {
    if (!table) return;
    const double S = ui::Screen::mainScreen().bounds().height();
    if (core::Device::isTablet()) {
        const ui::Rect b = view()->bounds();
        table->setFrame({0, 44, b.width(), b.height() - 44});
    } else if (core::isLandscape(o)) {
        table->setFrame({0, 0, S, isFieldEditing ? 106 - exSpace : 52});
    } else {
        table->setFrame({0, 0, 320, S - 20 - 44 - 216 - (isFieldEditing ? exSpace : 0)});
    }
}

// --- Keyboard

void TopicCreateViewController::keyboardWillShow(const core::Notification& n) {
    if (n.userInfo.is_object() && n.userInfo.contains(ui::kKeyboardFrameEndUserInfoKey))
        keyboardSize = ui::rectFromJson(n.userInfo[ui::kKeyboardFrameEndUserInfoKey]).size;
    const core::Orientation o = core::Device::orientation();
    exSpace = core::isLandscape(o) ? keyboardSize.width - 162 : keyboardSize.height - 216;
    if (ignoreKeyboard) return;
    isFieldEditing = true;
    ui::View::animateWithDurationAnimations(keyboardDuration(n), [this, o] { updateInterfaceForOrientation(o); });
}

void TopicCreateViewController::keyboardWillBeHidden(const core::Notification& n) {
    if (ignoreKeyboard) return;
    isFieldEditing = false;
    const core::Orientation o = core::Device::orientation();
    ui::View::animateWithDurationAnimations(keyboardDuration(n), [this, o] { updateInterfaceForOrientation(o); });
    keyboardSize = {};
}

// --- Table

ui::TableViewCellPtr TopicCreateViewController::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.row == 0 ? nameCell : descriptionCell;
}

double TopicCreateViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.row == 0 ? kNameRowHeight : kDescriptionRowHeight;
}

void TopicCreateViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
}

void TopicCreateViewController::textViewDidChange(ui::TextView& view) {
    descriptionFieldPlaceholder->setHidden(!view.text().empty());
}

// --- Sending

void TopicCreateViewController::showError(const char* key) {
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(key), std::weak_ptr<ui::AlertViewDelegate>(),
                                                 "OK", std::vector<std::string>{});
    alert->show();
}

void TopicCreateViewController::doneButtonClick() {
    const std::string title = trimmed(nameField->text());
    if (title.empty()) {
        showError("TopicErrorName");
        return;
    }
    const std::string message = trimmed(descriptionField->text());
    if (message.empty()) {
        showError("TopicErrorComment");
        return;
    }
    auto request = GroupsController::sharedController()->addGroupTopicToGidWithTopicAndMessage(parentGid, title, message);
    // Stamped, not bound: the answer is this form's, yet closing the form does not cancel it.
    if (request) request->senderGUID = guid;
    sending = true;
    LoadingView::sharedLoadingView()->show();
}

void TopicCreateViewController::groupTopicDidAdded(const core::Notification& n) {
    if (!sending || !n.userInfo.is_object() || n.userInfo.value("senderGUID", std::string()) != guid) return;
    sending = false;
    LoadingView::sharedLoadingView()->hide();
    auto topic = n.objectAs<TamorTopic>();
    if (!topic || topic->tid.empty()) {
        showError("TopicError");
        return;
    }
    topic->created_by = board_rows::signedInMember();
    if (auto d = delegate.lock()) d->topicDidCreated(topic);
    iPadMainViewController::dismissPopover();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void TopicCreateViewController::BackButtonPressed() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
