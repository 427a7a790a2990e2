#include "people/PickerExit.h"

#include <vector>

#include "platform/core/Device.h"
#include "platform/ui/NavigationController.h"
#include "shell/iPadMainViewController.h"

namespace picker_exit {

void showChatInPlaceOf(ui::ViewController& picker, const ui::ViewControllerPtr& chat) {
    if (!chat) return;
    if (core::Device::isTablet() && iPadMainViewController::Instance()) {
        iPadMainViewController::popViewController();
        iPadMainViewController::pushViewControllerFromLastController(chat);
        return;
    }
    auto nav = picker.navigationController();
    if (!nav) return;
    std::vector<ui::ViewControllerPtr> stack;
    for (const auto& screen : nav->viewControllers())
        if (screen.get() != &picker && screen != chat) stack.push_back(screen);
    stack.push_back(chat);
    nav->setViewControllersAnimated(stack, true);
}

}  // namespace picker_exit
