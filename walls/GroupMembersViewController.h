#pragma once
// The members of a community (the subscribers of a public page), 30 at a time in id order: the
// next page is asked for when the loading row at the end is drawn, a pull on the list reloads
// from the first page, and a tap opens the person's page. The loading row ends as the count.
//
// Every members list open for the same community takes each answer for it; people already
// listed are skipped. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/PullToRefreshView.h"
#include "views/ReadOnlyTableSource.h"

class TamorUser;

class GroupMembersViewController : public CContainerViewController, public ReadOnlyTableSource {
public:
    static constexpr int kPage = 30;
    static constexpr double kPersonRowHeight = 52;
    static constexpr double kLoadingRowHeight = 50;

    // isPublic: a public page, whose people are called subscribers.
    static std::shared_ptr<GroupMembersViewController> initWithGidIsPublic(std::int64_t gid, bool isPublic);
    ~GroupMembersViewController() override;

    std::string guid;
    bool pbl = false;
    std::int64_t gid = 0;
    std::map<std::int64_t, std::shared_ptr<TamorUser>> getGroupDict;
    std::vector<std::shared_ptr<TamorUser>> getGroupsArray;
    bool loading = false;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    double getGroupsUpdateTime = 0;
    int totalGroupCount = 0;
    bool endReached = false;

    void groupMembersDidFinishLoading(const core::Notification& n);
    void BackButtonPressed();
    // The loading row's text once the list has ended.
    std::string endText() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    int tableViewNumberOfRowsInSection(ui::TableView& t, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool decelerate) override;

private:
    GroupMembersViewController() = default;
    void requestPage(int offset);
};
