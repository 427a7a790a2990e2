#pragma once
// The people the service suggests as friends, in pages of 20 with pull to refresh. A row's add
// button sends that person a friend request after a confirmation, and is gone from the row once
// it is sent, so that the same request cannot be sent twice; a row opens the person's page.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"

class TamorUser;
class PullToRefreshView;

class SuggestFriendRequestsView : public CContainerViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::AlertViewDelegate {
public:
    static constexpr int kPage = 20;
    static constexpr int kSendAlertTag = 2;
    static constexpr double kRowHeight = 54;

    static std::shared_ptr<SuggestFriendRequestsView> init();
    ~SuggestFriendRequestsView() override;

    std::string guid;
    std::vector<std::shared_ptr<TamorUser>> suggestionsArray;
    std::map<std::int64_t, std::shared_ptr<TamorUser>> suggestionsArrayDict;
    bool loading = false;
    std::shared_ptr<ui::TableView> ContactsTable;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::optional<double> requestsArrayUpdateTime;
    bool endReached = false;
    std::shared_ptr<TamorUser> addUser;
    // The people sent a request from this screen.
    std::set<std::int64_t> requestedUids;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }

    void BackButtonPressed();
    void suggestionsDidLoaded(const core::Notification& n);
    void addFriendSuggestion(const std::shared_ptr<TamorUser>& person);
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;

private:
    SuggestFriendRequestsView() = default;
    void requestPage(int offset);
};
