#pragma once
// The reusable list of a member's friends: letter sections with an "Important" section of the
// closest friends first, a search bar that filters the list (also through the other alphabet's
// spelling) and searches the whole service, an online-only mode, a selection mode with check
// marks for pickers, the mutual friends of another member, pull to refresh and deleting a
// friend. A view, not a screen: its host hands it the host screen, an owner and its modes.
//
// For the signed-in member's own list the view keeps the data layer's friends cache: it hands
// over its list object, the uid map after every rebuild, and the time of each load.
//
// Split by concern:
//   FriendsView.cpp        creation, loading, answers, sections, online list, pull to refresh
//   FriendsViewTable.cpp   both tables' rows, taps, deleting and the tablet's delete menu
//   FriendsViewSearch.cpp  the local and global search
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchDisplayController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class TamorUser;
class TamorRequest;
class PullToRefreshView;
class ContactsListCell;

// A row's check mark, chosen or not.
void showCheck(ui::ImageView& mark, bool chosen);

// Told after a tap toggled a member in SelectedFriends.
class FriendsViewDelegate {
public:
    virtual ~FriendsViewDelegate() = default;
    virtual void selectedFriendsDidChanged() = 0;
};

class FriendsView : public ui::View,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate,
                    public ui::SearchBarDelegate,
                    public ui::SearchDisplayDelegate,
                    public ui::AlertViewDelegate {
public:
    using Users = std::vector<std::shared_ptr<TamorUser>>;
    static constexpr double kRowHeight = 54;
    static constexpr int kImportantCount = 5;
    static constexpr int kSearchPage = 30;
    static constexpr const char* kFooterCellIdentifier = "LoadingCell2";
    static constexpr const char* kLoadingCellIdentifier = "LoadingCell";
    static constexpr int kSpinnerTag = 1;
    static constexpr int kCountLabelTag = 2;

    static std::shared_ptr<FriendsView> create(const ui::Rect& frame = {0, 0, 320, 416});
    ~FriendsView() override;

    // --- Set by the host
    // Makes the search display (the host is its contents screen) and the pull header.
    void setParentViewController(const ui::ViewControllerPtr& host);
    ui::ViewControllerPtr parentViewController() const { return parent_.lock(); }
    // Sets the owner and loads the list.
    void setOwnerUser(std::int64_t uid);
    std::int64_t owner() const { return owner_; }
    void setLoadMutual(bool on) { loadMutual = on; }
    void setOnlineOnly(bool on);
    bool onlineOnly() const { return onlineOnly_; }
    void setCanSelectFriends(bool on);
    bool canSelectFriends() const { return canSelectFriends_; }
    void setDisableGlobalSearch(bool on) { disableGlobalSearch = on; }
    void setDelegate(std::weak_ptr<FriendsViewDelegate> d) { delegate_ = std::move(d); }

    // --- Lists
    // Rebuilds the sections, the uid map and the online list from friendsArray.
    void updateArrays(bool reload);
    void reloadOnlineFriends();
    // Loads again when the list is still empty, nothing loads and an owner is set.
    void checkData();
    // Asks the service for the list again (pull to refresh, checkData).
    void requestList();

    // The index beside the list: the search entry, "☆" with the Important section, then the
    // letters. Entry 0 scrolls to the top and answers -1; entry i jumps to section i - 1.
    std::vector<std::string> sectionIndexTitles() const;
    int sectionForSectionIndexTitleAtIndex(int index);

    // --- Notifications
    void friendsDidLoaded(const core::Notification& n, bool mutual);
    void friendsDidAdded(const core::Notification& n);
    void onlineStateChanged();

    // --- Search
    void updateSearch(const std::string& text);
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    void searchBarSearchButtonClicked(ui::SearchBar&) override;
    void searchBarCancelButtonClicked(ui::SearchBar&) override;
    void searchDisplayControllerWillBeginSearch(ui::SearchDisplayController&) override {}
    void searchDisplayControllerWillEndSearch(ui::SearchDisplayController&) override {}

    // --- Tables
    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::string tableViewTitleForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, int buttonIndex) override;

    // The tablet's delete menu: opens at point (table coordinates) for row ip.
    void performEditAt(const ui::IndexPath& ip, ui::Point point);
    void deleteRow();
    void cancelEditing();
    // Removes deletingUser from every list and the table, and from the service; false when
    // the table refused the row changes.
    bool confirmDeletion();

    // The member a row shows, or none for the loading, paging and footer rows.
    std::shared_ptr<TamorUser> userAtIndexPath(ui::TableView& table, const ui::IndexPath& ip);
    bool isResultsTable(const ui::TableView& table) const;
    // The global results section's paging row text when the last search failed.
    static constexpr const char* kSearchFailedKey = "SearchFailed";

    // --- State (names as the lists are called throughout)
    std::string guid;
    std::shared_ptr<Users> friendsArray;
    std::map<std::int64_t, std::shared_ptr<TamorUser>> friendsArrayUids;
    Users friendsArrayOnline;
    std::map<std::string, Users> sectionsDict;
    std::vector<std::string> sectionsArray;
    Users searchResults;
    std::vector<std::int64_t> SelectedFriends;
    bool loadingFriends = false;
    bool needImportant = false;
    bool loadMutual = false;
    bool disableGlobalSearch = false;
    double friendsArrayUpdateTime = 0;
    std::shared_ptr<ui::TableView> ContactsTable;
    ui::SearchBarPtr SearchBar;
    std::shared_ptr<ui::SearchDisplayController> searchController;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::optional<ui::IndexPath> selectedRow;
    std::shared_ptr<TamorUser> deletingUser;
    // The alert asking to confirm a deletion, while it shows.
    std::shared_ptr<ui::AlertView> deleteAlert;

private:
    FriendsView(const ui::Rect& frame);
    void setUp();
    bool ownList() const;
    bool hasImportant() const { return needImportant; }
    // Letter sections of the main table in normal mode (the footer section excluded).
    int letterSectionCount() const;
    // The list a letter section shows (the Important section excluded).
    const Users* letterSection(int section) const;
    void listDidSettle();
    void reloadTables();
    ui::TableViewCellPtr personCell(ui::TableView& table, const std::shared_ptr<TamorUser>& user);
    ui::TableViewCellPtr footerCell(ui::TableView& table);
    ui::TableViewCellPtr loadingCell(ui::TableView& table);
    ui::TableViewCellPtr globalPagingCell(ui::TableView& table);
    int globalRowCount() const;
    void openProfile(const std::shared_ptr<TamorUser>& user);

    std::weak_ptr<ui::ViewController> parent_;
    std::weak_ptr<FriendsViewDelegate> delegate_;
    std::int64_t owner_ = 0;
    bool onlineOnly_ = false;
    bool canSelectFriends_ = false;
    // The global search's text, and whether its last answer was a failure.
    std::string globalQuery_;
};
