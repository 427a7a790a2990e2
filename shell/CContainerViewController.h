#pragma once
// The base of nearly every screen. On the phone a screen lives in a navigation controller and
// its title and bar buttons go to its own navigation item; on the tablet it is a pane, a
// popover's content or a modal form with a header bar of its own. Screens set their title and
// buttons only through the four setters here, which route to the right place.
//
// Layout contract: on the tablet the header bar's visible lower edge is at y 40 of the view
// (y 44 with withoutOffset); screens place their content from that line down.
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "shell/CustomBackgroundNavigationBar.h"

class CContainerViewController : public ui::ViewController {
public:
    static constexpr double kHeaderBarHeight = 44;
    static constexpr double kHeaderBarOffset = -4;  // the bar's top sticks out above the view

    // Tablet: builds the header bar, then the screen's own set-up. Subclasses call it first
    // from their viewDidLoad (after setting withoutOffset).
    void viewDidLoad() override;

    void setTitleHeader(const std::string& title);
    void setTitleView(std::shared_ptr<ui::View> view);
    void setLeftBarButtonItemAnimated(ui::BarButtonItemPtr item, bool animated);
    void setRightBarButtonItemAnimated(ui::BarButtonItemPtr item, bool animated);

    // Null on the phone.
    const std::shared_ptr<CustomBackgroundNavigationBar>& headerBar() const { return headerBar_; }
    const ui::NavigationItemPtr& headerItem() const { return headerItem_; }
    // Read only when the view loads: set it before.
    bool withoutOffset() const { return withoutOffset_; }
    void setWithoutOffset(bool on) { withoutOffset_ = on; }

private:
    std::shared_ptr<CustomBackgroundNavigationBar> headerBar_;
    ui::NavigationItemPtr headerItem_;
    bool withoutOffset_ = false;
};
