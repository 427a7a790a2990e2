#pragma once
// The navigation controller of the signed-out screens (login, registration) and of the
// validation browser on the phone: every orientation on the tablet, portrait only on the phone.
#include <memory>

#include "shell/BufferedNavigationController.h"

class LoginNavigationController : public BufferedNavigationController {
public:
    static std::shared_ptr<LoginNavigationController> initWithRootViewController(const ui::ViewControllerPtr& root);

    unsigned supportedInterfaceOrientations() override;
    bool shouldAutorotate() override { return true; }
    // The tablet keeps the status bar's orientation; the phone prefers portrait.
    core::Orientation preferredInterfaceOrientationForPresentation() const;
};
