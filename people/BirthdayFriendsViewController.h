#pragma once
// The member's friends' birthdays: today, tomorrow, the day after tomorrow and later, each
// row with the birthday and, when the year is known, the age. Built once, when the screen is
// made, from the friends list the Friends tab loaded; it sends no request of its own. A row
// opens the friend's page. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "people/BirthdayGroups.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"

class TamorUser;

class BirthdayFriendsViewController : public CContainerViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 54;

    static std::shared_ptr<BirthdayFriendsViewController> init();
    ~BirthdayFriendsViewController() override;

    std::vector<std::shared_ptr<TamorUser>> todayArray, tomorrowArray, afterTomorrowArray, laterArray;
    // The table section of each group, -1 for an empty group.
    int todaySection = -1, tomorrowSection = -1, afterTomorrowSection = -1, laterSection = -1;
    std::shared_ptr<ui::TableView> ContactsTable;
    std::shared_ptr<ui::Button> BackButton;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }
    void BackButtonPressed();

    // The text under a friend's name: "d MMMM", with the age when the year is known.
    static std::string birthdayText(const std::string& bdate, double now, const core::Calendar& calendar);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::string tableViewTitleForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    BirthdayFriendsViewController() = default;
    const std::vector<std::shared_ptr<TamorUser>>* groupForSection(int section) const;
};
