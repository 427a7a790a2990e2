#pragma once
// Registration by phone: the form (number, password twice, first and last name) is checked
// here, then the service checks the number and signs up, which sends a code by text message;
// the form then asks for that code alone and confirms it. Success returns to the login screen
// (registration itself never signs in). Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "shell/UITextFieldTable.h"

class RegisterViewController : public ui::ViewController, public UITextFieldTableDelegate {
public:
    // A code requested this long ago or more may have expired.
    static constexpr double kCodeLifetime = 300;

    static std::shared_ptr<RegisterViewController> init();
    ~RegisterViewController() override;

    std::shared_ptr<UITextFieldTable> RegisterTable;
    std::shared_ptr<ui::Button> CancelButton;
    std::shared_ptr<ui::Button> RegisterButton;
    std::shared_ptr<ui::ImageView> LogoImage;

    bool enterCode = false;
    std::string number, firstPassword, secondPassword, name, soname;
    double lastCodeSendTime = 0;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    void RegisterButtonPressed();
    void CancelButtonPressed();

    int fieldCount() override;
    std::string placeholderNameForField(int index) override;
    std::string textForField(int) override { return {}; }
    ui::KeyboardType keyboardType(int index) override;
    bool isFieldSecure(int index) override { return !enterCode && (index == 1 || index == 2); }

    // The message key that refuses the form's values, or empty when they may be sent:
    // a missing field first, then differing passwords, then a password under 6 characters.
    static std::string formProblem(const std::string& number, const std::string& firstPassword,
                                   const std::string& secondPassword, const std::string& name, const std::string& soname);

protected:
    RegisterViewController() = default;

private:
    void sendForm();
    void signUp();
    void confirmCode(const std::string& code);
    void applyLayout(core::Orientation orientation, double duration);

    std::string guid_;
};
