#include "walls/NewStatusViewController.h"

#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/CustomBackgroundNavigationBar.h"
#include "shell/iPadMainViewController.h"
#include "views/HeaderButton.h"
#include "views/UIButtonCustom.h"
#include "walls/WallPalette.h"

namespace {


std::shared_ptr<ui::Button> headerButton(const std::string& title, std::function<void()> action) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setTitleForState(title, ui::ControlStateNormal);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
    b->setFrame({0, 0, 60, 30});
    b->setExclusiveTouch(true);
    b->addTargetActionForControlEvents([action](ui::Control&, ui::ControlEvents) { action(); },
                                       ui::ControlEventTouchUpInside);
    return b;
}

std::string trimmed(const std::string& text) {
    static const std::string kSpace = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::shared_ptr<NewStatusViewController> NewStatusViewController::initWithCurrentStatus(const std::string& status) {
    std::shared_ptr<NewStatusViewController> screen(new NewStatusViewController());
    screen->currentStatus = status;
    screen->setContentSizeForViewInPopover({320, 480});
    return screen;
}

NewStatusViewController::~NewStatusViewController() {
    if (MessageField) MessageField->setDelegate(std::weak_ptr<ui::TextViewDelegate>());
}

bool NewStatusViewController::allowsEdit(const std::string& text, core::utf16::Range range,
                                         const std::string& replacement) {
    const std::size_t length = core::utf16::length(text);
    const std::size_t from = std::min(range.location, length);
    const std::size_t cut = std::min(range.length, length - from);
    return length - cut + core::utf16::length(replacement) <= kMaxLength;
}

void NewStatusViewController::loadView() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto root = std::make_shared<ui::View>(screen);
    root->setBackgroundColor(gfx::Color::white());
    MessageField = std::make_shared<ui::TextView>(ui::Rect{0, 0, screen.width(), screen.height() - 280});
    MessageField->setFont(gfx::Font("Helvetica", 17));
    MessageField->setBackgroundColor(gfx::Color::white());
    root->addSubview(MessageField);
    setView(root);
}

void NewStatusViewController::viewDidLoad() {
    setWithoutOffset(true);
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<NewStatusViewController>(self());
    std::weak_ptr<NewStatusViewController> weak = me;
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, false);
    setTitleHeader(core::Strings::localized("Change status"));
    SendButton = headerButton(core::Strings::localized("Save"), [weak] {
        if (auto s = weak.lock()) s->SendButtonPressed();
    });
    CancelButton = headerButton(core::Strings::localized("Back"), [weak] {
        if (auto s = weak.lock()) s->cancelButtonPressed();
    });
    updateSizeForTitle(*CancelButton, true);
    updateSizeForTitle(*SendButton, false);
    // The Back button shows only where the screen sits in a navigation controller (the phone).
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(CancelButton));
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(SendButton), false);
    MessageField->setDelegate(me);
    if (!currentStatus.empty()) MessageField->setText(currentStatus);
    MessageField->becomeFirstResponder();
}

void NewStatusViewController::viewDidUnload() {
    if (MessageField) MessageField->setDelegate(std::weak_ptr<ui::TextViewDelegate>());
    MessageField.reset();
    CancelButton.reset();
    SendButton.reset();
}

void NewStatusViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    willAnimateRotationToInterfaceOrientationDuration(ui::Application::sharedApplication().statusBarOrientation(), 0);
}

void NewStatusViewController::viewWillLayoutSubviews() {
    CContainerViewController::viewWillLayoutSubviews();
    if (core::Device::isTablet())
        layoutForOrientation(ui::Application::sharedApplication().statusBarOrientation());
}

void NewStatusViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    ui::View::animateWithDurationAnimations(duration, [this, o] { layoutForOrientation(o); });
}

void NewStatusViewController::layoutForOrientation(core::Orientation o) {
    if (!isViewLoaded() || !MessageField || !SendButton || !CancelButton) return;
    const bool tablet = core::Device::isTablet();
    const bool landscape = !tablet && core::isLandscape(o);
    const double screenHeight = ui::Screen::mainScreen().bounds().height();
    std::string header = "JeansHeader_Black";
    if (landscape) header = screenHeight == 480 ? "JeansHeader_Black_Land" : "JeansHeader_Black_Land-568h";
    if (auto nav = navigationController())
        if (auto bar = std::dynamic_pointer_cast<CustomBackgroundNavigationBar>(nav->navigationBar()))
            bar->setCustomBackgroundImage(wall_palette::named(header));
    if (landscape) {
        header_button::layout(*CancelButton, header_button::Kind::Back, o);
        header_button::layout(*SendButton, header_button::Kind::Done, o);
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        MessageField->setFrame({0, 0, std::max(screen.width(), screen.height()), 106});
        return;
    }
    header_button::layout(*CancelButton, header_button::Kind::Back, o);
    header_button::layout(*SendButton, header_button::Kind::Done, o);
    if (tablet) {
        const ui::Rect b = view()->bounds();
        MessageField->setFrame({0, 44, b.width(), b.height() - 44});
    } else {
        // Room for the status bar, the keyboard and the navigation bar.
        MessageField->setFrame({0, 0, 320, screenHeight - 20 - 216 - 44});
    }
}

unsigned NewStatusViewController::supportedInterfaceOrientations() {
    return ui::InterfaceOrientationMaskAllButUpsideDown;
}

bool NewStatusViewController::textViewShouldChangeTextInRangeReplacementText(ui::TextView& view,
                                                                             core::utf16::Range range,
                                                                             const std::string& replacement) {
    return allowsEdit(view.text(), range, replacement);
}

void NewStatusViewController::SendButtonPressed() {
    const std::string text = trimmed(MessageField ? MessageField->text() : currentStatus);
    if (auto d = delegate.lock()) d->newStatusEntered(text);
    cancelButtonPressed();
}

void NewStatusViewController::cancelButtonPressed() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
    iPadMainViewController::dismissPopover();
}
