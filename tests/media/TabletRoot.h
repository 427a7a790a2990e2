#pragma once
// For a test that plays on the tablet's main screen: while it stands the device is the tablet
// and the main screen is the window's root, laid out; at its end the main screen's panes go.
#include <memory>

#include "shell/iPadMainViewController.h"
#include "tests/support/OnTheTablet.h"

namespace mediatest {

struct TabletRoot {
    TabletRoot() {
        tablet.window->setRootViewController(root);
        tablet.window->layoutIfNeeded();
    }
    ~TabletRoot() { iPadMainViewController::CleanInstance(); }
    TabletRoot(const TabletRoot&) = delete;
    TabletRoot& operator=(const TabletRoot&) = delete;

    testsupport::OnTheTablet tablet;
    std::shared_ptr<iPadMainViewController> root = iPadMainViewController::init();
};

}  // namespace mediatest
