// The signed-out screens against the simulator: a refused password, the validation page in the
// browser that closes itself on the service's success address, a sign-in that switches to the
// root, and registration by phone with the code from the text message.
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "shell/AppDelegate.h"
#include "shell/BrowserViewController.h"
#include "shell/LoginNavigationController.h"
#include "shell/LoginViewController.h"
#include "shell/MainViewController.h"
#include "shell/RegisterViewController.h"
#include "shell/ShellNeighbours.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/Fingers.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

class LoginSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        core::Error error;
        auto config = TamorServiceConfig::forService(sim_->baseUrl(), error);
        ASSERT_TRUE(config) << error.description();
        TamorAPIController::Instance()->configure(*config);
        app = AppDelegate::Instance();
        app->switchToViewController(AppDelegate::makeLoginScreen());
        nav = std::dynamic_pointer_cast<LoginNavigationController>(app->window()->rootViewController());
        ASSERT_TRUE(nav);
        login = std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front());
        ASSERT_TRUE(login);
        app->window()->makeKeyAndVisible();
        loop.runUntil([] { return false; }, 0.6);
    }
    void TearDown() override {
        dismissAlerts();
        app->switchToViewController(nullptr);
        MainViewController::CleanInstance();
        ShellNeighbours::reset();
        core::CredentialStore::standard().removeAll();
        enginetest::forgetSession(*sim_);
        loop.runUntil([] { return false; }, 0.5);
    }
    static std::vector<std::string> alertTexts() {
        std::vector<std::string> texts;
        for (const auto& a : ui::AlertView::visibleAlerts()) texts.push_back(a->title() + "|" + a->message());
        return texts;
    }
    static void dismissAlerts() {
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndexAnimated(-1, false);
    }
    void fill(const std::shared_ptr<UITextFieldTable>& table, std::vector<std::string> values) {
        table->fieldValues = std::move(values);
    }
    bool waitFor(const std::function<bool()>& done) { return loop.runUntil(done, 15); }

    testsupport::TempDir dir;
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<LoginNavigationController> nav;
    std::shared_ptr<LoginViewController> login;
};

TEST_F(LoginSim, EmptyFieldsAndAWrongPasswordAreRefusedWithTheirTexts) {
    login->LoginButtonPressed();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"|" + core::Strings::localized("EnterLogin")});
    dismissAlerts();
    fill(login->LoginTable, {"demo@tamor.example", ""});
    login->LoginButtonPressed();
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"|" + core::Strings::localized("EnterPassword")});
    dismissAlerts();

    fill(login->LoginTable, {"demo@tamor.example", "wrong"});
    login->LoginButtonPressed();
    ASSERT_TRUE(waitFor([] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"Username or password is incorrect|"});
    EXPECT_FALSE(core::CredentialStore::standard().get("secret"));
    EXPECT_EQ(app->window()->rootViewController(), nav);
}

// As a member does it in the window: a tap on each field (on its grey placeholder) gives it
// the keyboard, typed keys fill it, and Log In signs in with what was typed.
TEST_F(LoginSim, TappedFieldsTakeTypedTextAndLogInSignsInWithIt) {
    auto& table = *login->LoginTable;
    auto field = [&](int row) {
        std::shared_ptr<ui::TextField> found;
        if (auto cell = table.cellForRowAtIndexPath({0, row}))
            for (const auto& v : cell->contentView()->subviews())
                if (auto f = std::dynamic_pointer_cast<ui::TextField>(v)) found = f;
        return found;
    };
    ASSERT_TRUE(field(0) && field(1));

    ASSERT_TRUE(fingers::tap(*field(0)));
    ASSERT_TRUE(field(0)->isFirstResponder()) << "the login field did not take the tap";
    ASSERT_TRUE(fingers::type("demo@tamor.exampel\b\ble"));
    ASSERT_TRUE(fingers::tap(*field(1)));
    ASSERT_TRUE(field(1)->isFirstResponder()) << "the password field did not take the tap";
    ASSERT_TRUE(fingers::type("demo-pass-2024"));
    EXPECT_EQ(table.getFieldValue(0), "demo@tamor.example");
    EXPECT_EQ(field(1)->text(), "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF"
                                                                           "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF"
                                                                           "\u25CF\u25CF");

    ASSERT_TRUE(fingers::tap(*login->LoginButton));
    ASSERT_TRUE(waitFor([&] { return MainViewController::Instance() != nullptr; })) << ::testing::PrintToString(alertTexts());
    EXPECT_EQ(app->window()->rootViewController(), MainViewController::Instance());
}

TEST_F(LoginSim, TheValidationPageClosesOnTheSuccessAddressAndTheNextSignInSwitchesToTheRoot) {
    ASSERT_EQ(sim_->control("fail", {{"method", "token"}, {"kind", "validation"}})["ok"], true);
    fill(login->LoginTable, {"demo@tamor.example", "demo-pass-2024"});
    login->LoginButtonPressed();
    std::shared_ptr<BrowserViewController> browser;
    ASSERT_TRUE(waitFor([&] {
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        if (presented) browser = std::dynamic_pointer_cast<BrowserViewController>(presented->viewControllers().front());
        return browser && !browser->webView->isLoading() && !browser->webView->page().links.empty();
    }));
    EXPECT_TRUE(browser->isAuth());
    EXPECT_EQ(browser->webView->pageTitle(), "Confirm your identity");
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    // The page's confirming link leads through a redirect to the success address.
    browser->webView->activateLink(0);
    ASSERT_TRUE(waitFor([&] { return !nav->presentedViewController(); }));
    EXPECT_NE(browser->currentUrl.find("success=1"), std::string::npos);

    // Back on the login screen the form starts empty; the member signs in again.
    EXPECT_EQ(login->LoginTable->getFieldValue(0), "");
    fill(login->LoginTable, {"demo@tamor.example", "demo-pass-2024"});
    login->LoginButtonPressed();
    ASSERT_TRUE(waitFor([&] { return MainViewController::Instance() != nullptr; }));
    EXPECT_EQ(app->window()->rootViewController(), MainViewController::Instance());
    EXPECT_TRUE(core::CredentialStore::standard().get("secret"));
    EXPECT_EQ(core::CredentialStore::standard().get("access_token"), TamorAPIController::Instance()->access_token);
}

TEST_F(LoginSim, RegistrationByPhoneConfirmsTheCodeAndTheNewMemberSignsIn) {
    login->RegisterButtonPressed();
    ASSERT_TRUE(waitFor([&] { return nav->viewControllers().size() == 2; }));
    auto reg = std::dynamic_pointer_cast<RegisterViewController>(nav->viewControllers().back());
    ASSERT_TRUE(reg);
    reg->view();
    EXPECT_EQ(reg->RegisterTable->fieldValues.size(), 5u);

    fill(reg->RegisterTable, {"+15550001122", "secret1", "secret1", "Nora", "Vale"});
    reg->RegisterButtonPressed();
    ASSERT_TRUE(waitFor([&] { return reg->enterCode; }));
    EXPECT_EQ(reg->fieldCount(), 1);
    EXPECT_EQ(reg->placeholderNameForField(0), core::Strings::localized("ConfirmCode"));
    EXPECT_EQ(reg->keyboardType(0), ui::KeyboardType::PhonePad);

    // A wrong code four minutes on shows the service's text alone; past five minutes the hint
    // to ask again follows.
    reg->lastCodeSendTime = core::Clock::now() - 240;
    fill(reg->RegisterTable, {"99999"});
    reg->RegisterButtonPressed();
    ASSERT_TRUE(waitFor([] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"|Incorrect code"});
    dismissAlerts();
    reg->lastCodeSendTime = core::Clock::now() - 300;
    reg->RegisterButtonPressed();
    ASSERT_TRUE(waitFor([] { return ui::AlertView::visibleAlerts().size() == 2; }));
    EXPECT_EQ(alertTexts().back(), "|" + core::Strings::localized("CodeSendAgain"));
    dismissAlerts();

    fill(reg->RegisterTable, {"12345"});  // the simulator's code
    reg->RegisterButtonPressed();
    ASSERT_TRUE(waitFor([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"|" + core::Strings::localized("RegisterSuccess")});
    EXPECT_FALSE(core::CredentialStore::standard().get("secret"));  // registration never signs in
    dismissAlerts();

    fill(login->LoginTable, {"+15550001122", "secret1"});
    login->LoginButtonPressed();
    ASSERT_TRUE(waitFor([&] { return MainViewController::Instance() != nullptr; }));
}

TEST_F(LoginSim, TheServiceTextRefusesANumberItCannotUse) {
    auto reg = RegisterViewController::init();
    nav->pushViewControllerAnimated(reg, false);
    reg->view();
    fill(reg->RegisterTable, {"12", "secret1", "secret1", "Nora", "Vale"});
    reg->RegisterButtonPressed();
    ASSERT_TRUE(waitFor([] { return !ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"|Invalid phone number"});
    EXPECT_FALSE(reg->enterCode);
}

TEST(RegisterForm, AMissingFieldWinsOverAMismatchWhichWinsOverAShortPassword) {
    struct Case {
        const char *number, *first, *second, *name, *soname, *problem;
    };
    const Case cases[] = {
        {"", "abc", "xyz", "N", "V", "MissingField"},      {"1", "abcde", "abcdX", "N", "", "MissingField"},
        {"1", "abcde", "abcdX", "N", "V", "PasswordMistmatch"}, {"1", "abcde", "abcde", "N", "V", "ShortPassword"},
        {"1", "abcdef", "abcdef", "N", "V", ""},            {"1", "пароль", "пароль", "N", "V", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegisterViewController::formProblem(c.number, c.first, c.second, c.name, c.soname), c.problem)
            << c.first << "/" << c.second;
}

}  // namespace
