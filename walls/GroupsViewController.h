#pragma once
// The groups of one member, with a footer row telling how many, refreshed by pulling the list
// down; typing in the search bar shows the member's own groups whose names match the query (or
// its Latin or Cyrillic transliteration) and, below them, the service's global search 30 at a
// time, further pages fetched as the list scrolls. A tap opens the community's page.
//
// Every groups list open for the same member takes each answer for that member. The global
// results live in GroupsController. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchDisplayController.h"
#include "platform/ui/TableView.h"
#include "shell/ContainerViewController.h"
#include "views/PullToRefreshView.h"
#include "views/ReadOnlyTableSource.h"

class TamorGroup;

class GroupsViewController : public ContainerViewController,
                             public ReadOnlyTableSource,
                             public ui::SearchBarDelegate,
                             public ui::SearchDisplayDelegate {
public:
    static constexpr int kSearchPage = 30;
    static constexpr double kGroupRowHeight = 52;
    static constexpr double kFooterRowHeight = 50;
    static constexpr double kSearchRowHeight = 50;

    static std::shared_ptr<GroupsViewController> initWithOwnerId(std::int64_t ownerId);
    ~GroupsViewController() override;

    std::string guid;
    std::int64_t ownerId = 0;
    std::map<std::int64_t, std::shared_ptr<TamorGroup>> getGroupDict;
    std::vector<std::shared_ptr<TamorGroup>> getGroupsArray;
    std::vector<std::shared_ptr<TamorGroup>> searchResults;
    bool loading = false;
    double getGroupsUpdateTime = 0;
    int totalGroupCount = 0;
    bool endReached = false;

    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::SearchDisplayController> searchController;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::shared_ptr<ui::TableView> table;

    // The own groups that match the query: by lower-cased name against the lower-cased query
    // and its transliterations; a group without a name matches every query.
    static std::vector<std::shared_ptr<TamorGroup>> filterGroups(const std::vector<std::shared_ptr<TamorGroup>>& groups,
                                                                 const std::string& query);
    // Whether the global section ends in a loading row.
    static bool globalMoreExpected();

    void BackButtonPressed();
    void groupsDidFinishLoading(const core::Notification& n);
    void groupsSearchResultsUpdated(const core::Notification& n);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    int numberOfSectionsInTableView(ui::TableView& t) override;
    int tableViewNumberOfRowsInSection(ui::TableView& t, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    std::string tableViewTitleForHeaderInSection(ui::TableView& t, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool decelerate) override;

    void searchBarTextDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;

private:
    GroupsViewController() = default;
    void requestGroups();
    bool isSearchTable(const ui::TableView& t) const;
    std::shared_ptr<TamorGroup> groupAt(ui::TableView& t, const ui::IndexPath& ip) const;
};
