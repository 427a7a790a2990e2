#pragma once
// For a test that plays on the tablet: while it stands the device is the tablet and a key
// window of the tablet's size is shown; at its end the window goes, no edit menu stays open and
// the device is the phone again, whatever the test did or where it stopped.
#include <memory>

#include "platform/core/Device.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Window.h"

namespace testsupport {

class OnTheTablet {
public:
    OnTheTablet() {
        core::Device::configure(core::DeviceProfile::tablet());
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 768, 1024});
        window->makeKeyAndVisible();
    }
    ~OnTheTablet() {
        window->setHidden(true);
        ui::MenuController::sharedMenuController().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
    }
    OnTheTablet(const OnTheTablet&) = delete;
    OnTheTablet& operator=(const OnTheTablet&) = delete;

    std::shared_ptr<ui::Window> window;
};

}  // namespace testsupport
