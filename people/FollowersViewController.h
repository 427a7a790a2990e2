#pragma once
// The members who follow a member, in pages of 30 with pull to refresh; a row opens the
// person's page. The profile page opens it from its followers counter. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/ReadOnlyTableSource.h"

class TamorUser;
class PullToRefreshView;

class FollowersViewController : public CContainerViewController, public ReadOnlyTableSource {
public:
    static constexpr int kPage = 30;
    static constexpr double kRowHeight = 52;
    static constexpr double kLoadingRowHeight = 50;

    static std::shared_ptr<FollowersViewController> initWithUid(std::int64_t uid);
    ~FollowersViewController() override;

    std::string guid;
    std::int64_t uid = 0;
    std::map<std::int64_t, std::shared_ptr<TamorUser>> getGroupDict;
    std::vector<std::shared_ptr<TamorUser>> getGroupsArray;
    bool loading = false;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::optional<double> getGroupsUpdateTime;
    int totalGroupCount = 0;
    bool endReached = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }
    void BackButtonPressed();
    void followersDidLoaded(const core::Notification& n);

    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;

private:
    FollowersViewController() = default;
    void requestPage(std::int64_t offset);
};
