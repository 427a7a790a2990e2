#pragma once
// The base of the five phone tab screens: each owns a title bar (navBar) with one item
// (navItem) that the phone root shows in its own navigation bar while the tab is selected,
// and gives the bar a tag naming its tab position (News 2, Wall 3, Messages 4, Contacts 5,
// Media 6); the root compares the tags to slide the title the right way.
#include <memory>

#include "shell/CContainerViewController.h"
#include "shell/MyUINavigationBar.h"

class ContainerViewController : public CContainerViewController {
public:
    ContainerViewController();

    const std::shared_ptr<MyUINavigationBar>& navBar() const { return navBar_; }
    const ui::NavigationItemPtr& navItem() const { return navItem_; }

    // Closes an open search of the screen; the root sends it to every tab on a tab switch.
    // Screens without a search leave it empty.
    virtual void closeSearch() {}

private:
    std::shared_ptr<MyUINavigationBar> navBar_;
    ui::NavigationItemPtr navItem_;
};
