#include "shell/ContainerViewController.h"

ContainerViewController::ContainerViewController()
    : navBar_(std::make_shared<MyUINavigationBar>(ui::Rect{0, 0, 320, 44})),
      navItem_(std::make_shared<ui::NavigationItem>()) {
    navBar_->setClearBackground(true);
    navBar_->setItemsAnimated({navItem_}, false);
}
