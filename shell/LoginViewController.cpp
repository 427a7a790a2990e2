#include "shell/LoginViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/BrowserViewController.h"
#include "shell/LoginAction.h"
#include "shell/LoginNavigationController.h"
#include "shell/RegisterViewController.h"
#include "shell/ShellPalette.h"
#include "views/LoadingView.h"
#include "views/UIButtonCustom.h"

namespace {

void showAlert(const std::string& title, const std::string& message) {
    auto alert = std::make_shared<ui::AlertView>(title, message, std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                 std::vector<std::string>{});
    alert->show();
}

}  // namespace

void showLoginAlert(const std::string& key) { showAlert("", core::Strings::localized(key)); }

std::shared_ptr<LoginViewController> LoginViewController::init() {
    auto screen = std::shared_ptr<LoginViewController>(new LoginViewController());
    if (core::Device::isTablet()) {
        std::weak_ptr<LoginViewController> weak = screen;
        auto& center = core::NotificationCenter::defaultCenter();
        auto duration = [](const core::Notification& n) {
            return n.userInfo.is_object() ? n.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25) : 0.25;
        };
        center.addObserver(screen.get(), ui::kKeyboardWillShowNotification, [weak, duration](const core::Notification& n) {
            if (auto s = weak.lock()) s->keyboardChanged(true, duration(n));
        });
        center.addObserver(screen.get(), ui::kKeyboardWillHideNotification, [weak, duration](const core::Notification& n) {
            if (auto s = weak.lock()) s->keyboardChanged(false, duration(n));
        });
    }
    return screen;
}

LoginViewController::~LoginViewController() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void LoginViewController::loadView() {
    const bool tablet = core::Device::isTablet();
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, tablet ? 768.0 : 320.0, tablet ? 960.0 : 416.0});
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->setBackgroundColor(shell_palette::formBackground());
    setView(root);

    // The form: on the tablet inside its box, on the phone straight on the view.
    LoginView = std::make_shared<ui::View>(tablet ? ui::Rect{196, 367, 376, 216} : ui::Rect{0, 0, 320, 416});
    LoginView->setBackgroundColor(std::nullopt);
    root->addSubview(LoginView);
    const double width = LoginView->frame().width();
    const double rowHeight = tablet ? 45 : 44;
    LoginTable = std::make_shared<UITextFieldTable>(ui::Rect{tablet ? 0.0 : 10.0, tablet ? 0.0 : 16.0,
                                                             tablet ? width : 300.0, rowHeight * 2});
    LoginTable->setScrollEnabled(false);
    LoginView->addSubview(LoginTable);

    LoginButton = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect);
    LoginButton->setFrame(ui::Rect{tablet ? 0.0 : 10.0, LoginTable->frame().maxY() + 12, tablet ? width : 300.0, 44});
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(self());
    LoginButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->LoginButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    LoginView->addSubview(LoginButton);

    LoginLabel = std::make_shared<ui::WebView>(
        ui::Rect{tablet ? 0.0 : 10.0, LoginButton->frame().maxY() + 8, tablet ? width : 300.0, 60});
    LoginLabel->keepAsText();
    LoginView->addSubview(LoginLabel);

    // The way to registration: a wide button holding its two labels (on the tablet the
    // button goes to the navigation bar and the labels stay under the form).
    RegisterButton = std::make_shared<ui::Button>(tablet ? ui::ButtonType::Custom : ui::ButtonType::RoundedRect);
    RegisterButton->setFrame(ui::Rect{10, 300, 300, 70});
    RegisterButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->RegisterButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    RegisterLabel = std::make_shared<ui::Label>(ui::Rect{12, 10, 276, 22});
    RegisterLabel->setFont(gfx::Font("Helvetica-Bold", 17));
    RegisterLabel->setBackgroundColor(std::nullopt);
    RegisterSubLabel = std::make_shared<ui::Label>(ui::Rect{12, 32, 276, 32});
    RegisterSubLabel->setFont(gfx::Font("Helvetica", 13));
    RegisterSubLabel->setTextColor(gfx::Color::rgb255(90, 90, 90));
    RegisterSubLabel->setNumberOfLines(2);
    RegisterSubLabel->setBackgroundColor(std::nullopt);
    for (const auto& label : {RegisterLabel, RegisterSubLabel}) label->setUserInteractionEnabled(false);
    if (tablet) {
        RegisterLabel->setFrame(ui::Rect{0, 760, 376, 22});
        RegisterSubLabel->setFrame(ui::Rect{0, 782, 376, 32});
    } else {
        RegisterButton->addSubview(RegisterLabel);
        RegisterButton->addSubview(RegisterSubLabel);
        root->addSubview(RegisterButton);
    }
}

void LoginViewController::viewDidLoad() {
    LoginButton->setTitleForState(core::Strings::localized("Log In"), ui::ControlStateNormal);
    RegisterLabel->setText(core::Strings::localized("Register"));
    RegisterSubLabel->setText(core::Strings::localized("Register Info"));
    LoginLabel->setBackgroundColor(gfx::Color::clear());
    LoginLabel->loadHTMLStringBaseURL(core::Strings::localized("Login Info"), "");
    LoginLabel->setUserInteractionEnabled(false);
    LoginLabel->setScalesPageToFit(true);
    LoginTable->dataDelegate = std::static_pointer_cast<UITextFieldTableDelegate>(std::static_pointer_cast<LoginViewController>(self()));
    LoginTable->initElement();
    if (core::Device::isTablet()) {
        LoginTable->setSeparatorColor(gfx::Color::rgb255(41, 41, 41));
        RegisterButton->setBackgroundImageForState(shell_palette::stretchable("black_btn", 8, 15), ui::ControlStateNormal);
        RegisterButton->setBackgroundImageForState(shell_palette::stretchable("black_btn_pressed", 8, 15),
                                                   ui::ControlStateHighlighted);
        RegisterButton->setTitleForState(core::Strings::localized("Register2"), ui::ControlStateNormal);
        updateSizeForTitle(*RegisterButton, false);
        navigationItem()->setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(RegisterButton), false);
        view()->addSubview(RegisterLabel);
        view()->addSubview(RegisterSubLabel);
    }
}

void LoginViewController::viewWillAppear(bool) {
    setTitleText(core::Strings::localized("Welcome"));
    LoginTable->initElement();  // a screen shown again starts empty
    applyLayout(ui::Application::sharedApplication().statusBarOrientation(), 0);
    ignoreKeyboard = false;
}

void LoginViewController::setTitleText(const std::string& title) {
    if (!core::Device::isTablet()) {
        navigationItem()->setTitle(title);
        return;
    }
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<ui::Label>();
        titleLabel_->setBackgroundColor(gfx::Color::clear());
        titleLabel_->setFont(gfx::Font::boldSystemFont(20));
        titleLabel_->setShadowColor(gfx::Color::black().withAlpha(0.5));
        titleLabel_->setTextColor(gfx::Color::white());
        navigationItem()->setTitleView(titleLabel_);
    }
    titleLabel_->setText(title);
    titleLabel_->sizeToFit();
}

unsigned LoginViewController::supportedInterfaceOrientations() {
    return core::Device::isTablet() ? ui::InterfaceOrientationMaskAll : ui::InterfaceOrientationMaskPortrait;
}

void LoginViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (core::Device::isTablet()) ignoreKeyboard = true;
    applyLayout(o, duration);
}

void LoginViewController::keyboardChanged(bool shown, double duration) {
    if (ignoreKeyboard) return;
    keyboardShowed = shown;
    applyLayout(ui::Application::sharedApplication().statusBarOrientation(), duration);
}

void LoginViewController::viewDidLayoutSubviews() {
    if (core::Device::isTablet() || !RegisterButton) return;
    // The phone keeps to portrait; where a wide screen shows it anyway, the way to
    // registration stands beside the form instead of under it.
    const ui::Rect b = view()->bounds();
    if (b.width() > b.height()) {
        RegisterButton->setFrame(ui::Rect{320, 16, b.width() - 330, 144});
        RegisterLabel->setFrame(ui::Rect{10, 10, b.width() - 350, 22});
        RegisterSubLabel->setFrame(ui::Rect{10, 34, b.width() - 350, 100});
        RegisterSubLabel->setNumberOfLines(5);
    } else {
        RegisterButton->setFrame(ui::Rect{10, 300, 300, 70});
        RegisterLabel->setFrame(ui::Rect{12, 10, 276, 22});
        RegisterSubLabel->setFrame(ui::Rect{12, 32, 276, 32});
        RegisterSubLabel->setNumberOfLines(2);
    }
}

void LoginViewController::applyLayout(core::Orientation orientation, double duration) {
    auto nav = navigationController();
    if (!core::Device::isTablet()) {
        viewDidLayoutSubviews();
        if (nav) {
            nav->navigationBar()->setBackgroundImageForBarMetrics(gfx::Image::named("JeansHeader_Black"), ui::BarMetrics::Default);
            ui::Rect bar = nav->navigationBar()->frame();
            bar.size.height = 44;
            nav->navigationBar()->setFrame(bar);
        }
        return;
    }
    const bool landscape = core::isLandscape(orientation);
    if (nav)
        nav->navigationBar()->setBackgroundImageForBarMetrics(
            shell_palette::named(landscape ? "iPadJeansHeaderBar_Black2_langscape" : "iPadJeansHeaderBar_Black2_Land"),
            ui::BarMetrics::Default);
    auto place = [this, landscape] {
        if (landscape) LoginView->setFrame(ui::Rect{324, keyboardShowed ? 68.0 : 239.0, 376, 216});
        else LoginView->setFrame(ui::Rect{196, keyboardShowed ? 240.0 : 367.0, 376, 216});
        const ui::Rect box = LoginView->frame();
        RegisterLabel->setFrame(ui::Rect{box.x(), box.maxY() + 24, box.width(), 22});
        RegisterSubLabel->setFrame(ui::Rect{box.x(), box.maxY() + 46, box.width(), 32});
    };
    if (duration > 0) ui::View::animateWithDurationAnimations(0.3, place);
    else place();
}

std::string LoginViewController::placeholderNameForField(int index) {
    return core::Strings::localized(index == 0 ? "Phone number email" : "Password");
}

ui::KeyboardType LoginViewController::keyboardType(int index) {
    return index == 0 ? ui::KeyboardType::EmailAddress : ui::KeyboardType::Default;
}

void LoginViewController::LoginButtonPressed() {
    LoginTable->doneEditing();
    const std::string login = LoginTable->getFieldValue(0).value_or("");
    const std::string password = LoginTable->getFieldValue(1).value_or("");
    if (login.empty()) return showLoginAlert("EnterLogin");
    if (password.empty()) return showLoginAlert("EnterPassword");
    if (pending_) return;  // one sign-in at a time
    LoadingView::sharedLoadingView()->show();
    std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(self());
    pending_ = LoginAction::signIn(login, password, [weak](const LoginAction::Result& result) {
        LoadingView::sharedLoadingView()->hide();
        auto screen = weak.lock();
        if (!screen) return;
        screen->pending_.reset();
        if (result.success) {
            AppDelegate::Instance()->showRootAfterSignIn();
            return;
        }
        if (result.needValidation && !result.redirectUri.empty()) {
            screen->openValidation(result.redirectUri);
            return;
        }
        showAlert(result.errorMessage, "");
    });
}

void LoginViewController::openValidation(const std::string& redirectUri) {
    auto browser = BrowserViewController::initWithOpenURL(redirectUri);
    browser->setIsAuth(true);
    auto nav = navigationController();
    if (!nav) return;
    if (core::Device::isTablet()) nav->presentModalViewControllerAnimated(browser, true);
    else nav->presentModalViewControllerAnimated(LoginNavigationController::initWithRootViewController(browser), true);
}

void LoginViewController::RegisterButtonPressed() {
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(RegisterViewController::init(), true);
}
