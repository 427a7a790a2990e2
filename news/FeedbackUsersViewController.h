#pragma once
// The people of one feedback item (everybody who liked, followed or accepted): one row per
// member with avatar, online mark and name, taken from the cache, and a closing row with
// their number. A tapped member opens that member's wall. Sends no request. Main thread only.
#include <memory>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"

class FeedbackUsersViewController : public CContainerViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr double kMemberRowHeight = 52;
    static constexpr double kClosingRowHeight = 50;

    static std::shared_ptr<FeedbackUsersViewController> initWithArray(std::vector<TamorValue> ids);
    ~FeedbackUsersViewController() override;

    // The member ids of the item.
    std::vector<TamorValue> getGroupsArray;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::TableView> table;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override;
    void BackButtonPressed();

    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    FeedbackUsersViewController() = default;
    void layoutFor(core::Orientation o, double duration);
};
