#include "media/PickerReturn.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/ui/NavigationController.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"

void returnToDelegateScreen(ui::ViewController& picker, const std::shared_ptr<ui::ViewController>& delegateScreen) {
    auto navigation = picker.navigationController();
    if (!navigation) return;
    auto stack = navigation->viewControllers();
    auto self = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == &picker; });
    auto target = delegateScreen ? std::find(stack.begin(), stack.end(), delegateScreen) : stack.end();
    if (self != stack.end() && target != stack.end() && target < self) {
        auto me = *self;
        stack.erase(target + 1, stack.end());
        stack.push_back(me);
        navigation->setViewControllersAnimated(stack, false);
    }
    navigation->popViewControllerAnimated(true);
}

void openScreenFromList(const ui::ViewControllerPtr& screen, ui::ViewController& list, const ui::ViewControllerPtr& from) {
    if (!screen) return;
    if (auto navigation = list.navigationController()) {
        navigation->pushViewControllerAnimated(screen, true);
        return;
    }
    if (core::Device::isTablet()) {
        iPadMainViewController::pushViewControllerFromController(screen, from ? from : std::static_pointer_cast<ui::ViewController>(list.shared_from_this()));
        return;
    }
    if (auto root = MainViewController::Instance()) root->pushViewControllerAnimated(screen, true);
}
