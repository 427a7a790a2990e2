#pragma once
// The member's incoming friend requests, in pages of 20 with pull to refresh. A row shows the
// requester, the city, the message sent and the friends in common; the member accepts after a
// confirmation or declines at once, and the row leaves the list. A row opens the requester's
// page, a mutual friend's avatar that friend's page; the entry rows above the list open the
// friend suggestions and the favourite members. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"

class TamorFriendRequest;
class PullToRefreshView;

class FriendRequestsView : public CContainerViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate {
public:
    static constexpr int kPage = 20;
    static constexpr int kAcceptAlertTag = 1;

    // What the entry rows open (the suggestions and the favourites screens), installed by the
    // program; with nothing installed a row opens nothing.
    using Opener = std::function<ui::ViewControllerPtr()>;
    static void setSuggestionsOpener(Opener opener);
    static void setFavoritesOpener(Opener opener);
    static bool hasSuggestionsOpener();
    static bool hasFavoritesOpener();

    static std::shared_ptr<FriendRequestsView> init();
    ~FriendRequestsView() override;

    std::string guid;
    std::vector<std::shared_ptr<TamorFriendRequest>> requestsArray;
    std::map<std::int64_t, std::shared_ptr<TamorFriendRequest>> requestsArrayDict;
    bool loading = false;
    std::shared_ptr<ui::TableView> ContactsTable;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    core::Orientation currentOrientation = core::Orientation::Portrait;
    std::optional<double> requestsArrayUpdateTime;
    bool endReached = false;
    std::shared_ptr<TamorFriendRequest> requestUser;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }

    void BackButtonPressed();
    void requestsDidLoaded(const core::Notification& n);
    // The row actions, by the request the row shows.
    void addFriendRequest(const std::shared_ptr<TamorFriendRequest>& request);
    void cancelFriendRequest(const std::shared_ptr<TamorFriendRequest>& request);
    void avatarTap(std::int64_t uid);
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    // The row height for a request in an orientation.
    static double heightForRequest(const TamorFriendRequest& request, core::Orientation o);

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::string tableViewTitleForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;

private:
    FriendRequestsView() = default;
    void requestPage(int offset);
    void removeRequestAt(std::size_t index);
    void openScreen(const ui::ViewControllerPtr& screen);
    void openProfile(std::int64_t uid);
    ui::TableViewCellPtr requestCell(ui::TableView& table, const std::shared_ptr<TamorFriendRequest>& request);
};
