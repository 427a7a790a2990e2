#pragma once
// The phone root's tab bar controller: every orientation but upside-down portrait, and its tab
// bar laid out again each time it is about to appear.
#include "platform/ui/TabBarController.h"

class MyUITabBarController : public ui::TabBarController {
public:
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }
    bool shouldAutorotate() override { return true; }
    void viewWillAppear(bool animated) override;
};
