#include "shell/RegisterViewController.h"

#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Guid.h"
#include "platform/core/Strings.h"
#include "platform/core/Utf16.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "shell/LoginViewController.h"
#include "shell/ShellPalette.h"
#include "views/LoadingView.h"
#include "views/UIButtonCustom.h"

namespace {

// The running device's client identity on a registration call.
template <class Request>
std::shared_ptr<Request> withIdentity(std::shared_ptr<Request> request) {
    auto api = TamorAPIController::Instance();
    const bool tablet = core::Device::isTablet();
    request->client_id = api->config().clientId(tablet);
    request->client_secret = api->config().clientSecret(tablet);
    return request;
}

void showServiceError(const std::shared_ptr<TamorResponse>& response) {
    auto alert = std::make_shared<ui::AlertView>("", response ? response->error_msg.toString() : std::string(),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK", std::vector<std::string>{});
    alert->show();
}

bool refused(const std::shared_ptr<TamorResponse>& response) { return !response || !response->isSuccess(); }

}  // namespace

std::shared_ptr<RegisterViewController> RegisterViewController::init() {
    auto screen = std::shared_ptr<RegisterViewController>(new RegisterViewController());
    screen->guid_ = core::makeGuid();
    return screen;
}

RegisterViewController::~RegisterViewController() {
    TamorAPIController::Instance()->cancelRequestsForGuid(guid_);
}

void RegisterViewController::loadView() {
    const bool tablet = core::Device::isTablet();
    auto root = std::make_shared<ui::View>(ui::Rect{0, 0, tablet ? 768.0 : 320.0, tablet ? 960.0 : 416.0});
    root->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->setBackgroundColor(shell_palette::formBackground());
    setView(root);

    LogoImage = std::make_shared<ui::ImageView>(ui::Rect{294, 150, 180, 50});
    LogoImage->setHidden(!tablet);
    root->addSubview(LogoImage);

    RegisterTable = std::make_shared<UITextFieldTable>(tablet ? ui::Rect{196, 200, 376, 760} : ui::Rect{0, 0, 320, 416});
    root->addSubview(RegisterTable);

    std::weak_ptr<RegisterViewController> weak = std::static_pointer_cast<RegisterViewController>(self());
    // The Register button stands under the fields, in the table's footer.
    auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, RegisterTable->frame().width(), 64});
    footer->setBackgroundColor(std::nullopt);
    RegisterButton = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect);
    RegisterButton->setFrame(ui::Rect{10, 12, RegisterTable->frame().width() - 20, 44});
    RegisterButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->RegisterButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    footer->addSubview(RegisterButton);
    RegisterTable->setTableFooterView(footer);

    CancelButton = std::make_shared<ui::Button>();
    CancelButton->setFrame(ui::Rect{0, 0, 60, 30});
    CancelButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->CancelButtonPressed();
        },
        ui::ControlEventTouchUpInside);
}

void RegisterViewController::viewDidLoad() {
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(CancelButton));
    RegisterButton->setTitleForState(core::Strings::localized("Register"), ui::ControlStateNormal);
    RegisterTable->dataDelegate = std::static_pointer_cast<UITextFieldTableDelegate>(std::static_pointer_cast<RegisterViewController>(self()));
    RegisterTable->initElement();
    CancelButton->setTitleForState(core::Strings::localized("Back"), ui::ControlStateNormal);
    if (core::Device::isTablet()) {
        RegisterTable->setSeparatorColor(gfx::Color::rgb255(41, 41, 41));
        CancelButton->setBackgroundImageForState(shell_palette::stretchable("black_back_btn", 15, 10), ui::ControlStateNormal);
        CancelButton->setBackgroundImageForState(shell_palette::stretchable("black_back_btn_pressed", 15, 10),
                                                 ui::ControlStateHighlighted);
    } else {
        CancelButton->setBackgroundImageForState(shell_palette::stretchable("Header_Back", 15, 10), ui::ControlStateNormal);
        RegisterTable->needUp = true;
    }
    updateSizeForTitle(*CancelButton, true);
}

void RegisterViewController::viewWillAppear(bool) {
    navigationItem()->setTitle(core::Strings::localized("Register Caption"));
    applyLayout(ui::Application::sharedApplication().statusBarOrientation(), 0);
    navigationItem()->setHidesBackButton(true);
}

unsigned RegisterViewController::supportedInterfaceOrientations() {
    return core::Device::isTablet() ? ui::InterfaceOrientationMaskAll : ui::InterfaceOrientationMaskPortrait;
}

void RegisterViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    applyLayout(o, duration);
}

void RegisterViewController::applyLayout(core::Orientation orientation, double duration) {
    auto nav = navigationController();
    if (!core::Device::isTablet()) {
        if (nav) nav->navigationBar()->setBackgroundImageForBarMetrics(gfx::Image::named("JeansHeader_Black"), ui::BarMetrics::Default);
        return;
    }
    const bool landscape = core::isLandscape(orientation);
    if (nav)
        nav->navigationBar()->setBackgroundImageForBarMetrics(
            shell_palette::named(landscape ? "iPadJeansHeaderBar_Black2_langscape" : "iPadJeansHeaderBar_Black2_Land"),
            ui::BarMetrics::Default);
    const double height = view()->bounds().height();
    ui::View::animateWithDurationAnimations(duration, [&] {
        if (landscape) {
            LogoImage->setFrame(ui::Rect{422, 20, 180, 50});
            RegisterTable->setFrame(ui::Rect{324, 70, 376, height});
        } else {
            LogoImage->setFrame(ui::Rect{294, 150, 180, 50});
            RegisterTable->setFrame(ui::Rect{196, 200, 376, height});
        }
    });
}

int RegisterViewController::fieldCount() {
    // The phone's form fills the screen's width and height.
    if (!core::Device::isTablet() && isViewLoaded())
        RegisterTable->setFrame(ui::Rect{0, 0, 320, view()->bounds().height()});
    return enterCode ? 1 : 5;
}

std::string RegisterViewController::placeholderNameForField(int index) {
    if (enterCode) return core::Strings::localized("ConfirmCode");
    static const char* const keys[] = {"Phone number", "Password", "RepeatPassword", "Your name", "Your soname"};
    return index >= 0 && index < 5 ? core::Strings::localized(keys[index]) : std::string();
}

ui::KeyboardType RegisterViewController::keyboardType(int index) {
    if (enterCode || index == 0) return ui::KeyboardType::PhonePad;
    return ui::KeyboardType::Default;
}

std::string RegisterViewController::formProblem(const std::string& number, const std::string& firstPassword,
                                                const std::string& secondPassword, const std::string& name,
                                                const std::string& soname) {
    for (const std::string* field : {&number, &firstPassword, &secondPassword, &name, &soname})
        if (field->empty()) return "MissingField";
    if (firstPassword != secondPassword) return "PasswordMistmatch";
    if (core::utf16::length(firstPassword) <= 5) return "ShortPassword";
    return {};
}

void RegisterViewController::RegisterButtonPressed() {
    RegisterTable->doneEditing();
    if (!enterCode) {
        number = RegisterTable->getFieldValue(0).value_or("");
        firstPassword = RegisterTable->getFieldValue(1).value_or("");
        secondPassword = RegisterTable->getFieldValue(2).value_or("");
        name = RegisterTable->getFieldValue(3).value_or("");
        soname = RegisterTable->getFieldValue(4).value_or("");
        if (auto problem = formProblem(number, firstPassword, secondPassword, name, soname); !problem.empty())
            return showLoginAlert(problem);
        sendForm();
        return;
    }
    const std::string code = RegisterTable->getFieldValue(0).value_or("");
    if (code.empty()) return showLoginAlert("MissingField");
    confirmCode(code);
}

void RegisterViewController::sendForm() {
    LoadingView::sharedLoadingView()->show();
    auto request = withIdentity(std::make_shared<auth_checkPhone_req>());
    request->phone = number;
    std::weak_ptr<RegisterViewController> weak = std::static_pointer_cast<RegisterViewController>(self());
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        auto screen = weak.lock();
        if (!screen) return;
        if (refused(r->response)) {
            LoadingView::sharedLoadingView()->hide();
            showServiceError(r->response);
            return;
        }
        screen->signUp();  // the overlay stays
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        LoadingView::sharedLoadingView()->hide();
    });
    auto api = TamorAPIController::Instance();
    api->bindRequestToGuid(request, guid_);
    api->sendRequestViaHTTPS(request, true);
}

void RegisterViewController::signUp() {
    auto request = withIdentity(std::make_shared<auth_signup_req>());
    request->phone = number;
    request->password = firstPassword;
    request->first_name = name;
    request->last_name = soname;
    std::weak_ptr<RegisterViewController> weak = std::static_pointer_cast<RegisterViewController>(self());
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        auto screen = weak.lock();
        if (!screen) return;
        if (refused(r->response)) {
            LoadingView::sharedLoadingView()->hide();
            showServiceError(r->response);
            return;
        }
        if (!screen->enterCode) {
            screen->enterCode = true;
            screen->RegisterTable->initElement();
            LoadingView::sharedLoadingView()->hide();
        }
        screen->lastCodeSendTime = core::Clock::now();
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        LoadingView::sharedLoadingView()->hide();
    });
    auto api = TamorAPIController::Instance();
    api->bindRequestToGuid(request, guid_);
    api->sendRequestViaHTTPS(request, true);
}

void RegisterViewController::confirmCode(const std::string& code) {
    auto request = withIdentity(std::make_shared<auth_confirm_req>());
    request->phone = number;
    request->password = firstPassword;
    request->code = code;
    std::weak_ptr<RegisterViewController> weak = std::static_pointer_cast<RegisterViewController>(self());
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        auto screen = weak.lock();
        LoadingView::sharedLoadingView()->hide();
        if (!screen) return;
        if (refused(r->response)) {
            showServiceError(r->response);
            if (std::fabs(core::Clock::now() - screen->lastCodeSendTime) >= kCodeLifetime) showLoginAlert("CodeSendAgain");
            return;
        }
        showLoginAlert("RegisterSuccess");
        screen->CancelButtonPressed();
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        LoadingView::sharedLoadingView()->hide();
    });
    auto api = TamorAPIController::Instance();
    api->bindRequestToGuid(request, guid_);
    api->sendRequestViaHTTPS(request, true);
    LoadingView::sharedLoadingView()->show();
}

void RegisterViewController::CancelButtonPressed() {
    RegisterTable->doneEditing();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
