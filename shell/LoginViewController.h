#pragma once
// The signed-out screen: login and password in a form table, the Log In button, a short help
// text and the way to the registration screen. Signing in goes to the token endpoint over
// https; success stores the session and switches the window to the root for the device; the
// service may first ask for a validation page, which opens in the browser in its authorisation
// mode, after which the member signs in again. Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "shell/UITextFieldTable.h"

class TamorRequest;

class LoginViewController : public ui::ViewController, public UITextFieldTableDelegate {
public:
    static std::shared_ptr<LoginViewController> init();
    ~LoginViewController() override;

    std::shared_ptr<UITextFieldTable> LoginTable;
    std::shared_ptr<ui::Button> LoginButton;
    std::shared_ptr<ui::Button> RegisterButton;
    std::shared_ptr<ui::Label> RegisterLabel;
    std::shared_ptr<ui::Label> RegisterSubLabel;
    std::shared_ptr<ui::WebView> LoginLabel;  // the help text
    std::shared_ptr<ui::View> LoginView;      // the box holding the form on the tablet
    bool keyboardShowed = false;
    bool ignoreKeyboard = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation) override { ignoreKeyboard = false; }
    void viewDidLayoutSubviews() override;

    void LoginButtonPressed();
    void RegisterButtonPressed();

    // The form's fields: login, then the masked password.
    int fieldCount() override { return 2; }
    std::string placeholderNameForField(int index) override;
    std::string textForField(int) override { return {}; }
    ui::KeyboardType keyboardType(int index) override;
    bool isFieldSecure(int index) override { return index == 1; }

    // The sign-in under way, if any (tests).
    const std::shared_ptr<TamorRequest>& pendingRequest() const { return pending_; }

protected:
    LoginViewController() = default;

private:
    void applyLayout(core::Orientation orientation, double duration);
    void setTitleText(const std::string& title);
    void keyboardChanged(bool shown, double duration);
    void openValidation(const std::string& redirectUri);

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<TamorRequest> pending_;
};

// The alert the login and registration screens show: empty title, the localised key as text,
// one "OK" button.
void showLoginAlert(const std::string& key);
