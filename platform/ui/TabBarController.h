#pragma once
// Children side by side, one shown at a time above a tab bar that carries their tab bar items
// (titles, images, badges). Selecting from code switches at once; a tap on the bar asks the
// delegate first and tells it afterwards. Tapping the selected tab again takes a navigation
// controller there back to its root.
#include <memory>
#include <vector>

#include "platform/ui/LayoutView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void tabBarControllerDidSelectViewController(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
public:
    TabBarController();

    const std::vector<ViewControllerPtr>& viewControllers() const { return controllers_; }
    // Controllers already in another container are left out. The first is selected.
    void setViewControllersAnimated(std::vector<ViewControllerPtr> controllers, bool animated);
    void setViewControllers(std::vector<ViewControllerPtr> controllers) {
        setViewControllersAnimated(std::move(controllers), false);
    }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    ViewControllerPtr selectedViewController() const;
    void setSelectedViewController(const ViewControllerPtr& controller);

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
    // What a tap on the tab at the index does.
    void tapTabAtIndex(int index);

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> d) { delegate_ = std::move(d); }

    void loadView() override;

protected:
    std::vector<ViewControllerPtr> childrenOnScreen() const override;
    ViewControllerPtr childForRotation() const override { return selectedViewController(); }

private:
    void layout(LayoutView& view);
    void placeSelectedView();

    std::vector<ViewControllerPtr> controllers_;
    int selected_ = -1;
    std::shared_ptr<TabBar> tabBar_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

using TabBarControllerPtr = std::shared_ptr<TabBarController>;

}  // namespace ui
