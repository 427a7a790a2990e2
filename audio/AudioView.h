#pragma once
// The audio list: a member's or a group's tracks, one album's, the recommendations, or the
// local cache. Above an owner's list a links section opens the owner's audio albums, the
// recommendations and (for the member's own list) the cache. A row plays the list from that track in the shared player and opens the player
// screen; with a delegate the row is handed to it instead (a composer's pick). A search bar
// filters the list locally (also through transliteration) and shows the service's global search
// below the matches. The owner, a group's administrator and the cache list delete rows. Each row
// shows whether it is playing and whether its file is in the cache. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorValue.h"
#include "audio/AudioViewDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/PullToRefreshView.h"
#include "views/TabletDeleteMenu.h"

class AudioPlayerController;
class TamorRequest;
class AudioPlayerViewController;

class AudioView : public CContainerViewController,
                  public ui::TableViewDataSource,
                  public ui::TableViewDelegate,
                  public ui::SearchBarDelegate {
public:
    static constexpr int kPageCount = 500;
    static constexpr int kFirstRecommendationsCount = 100;
    static constexpr int kSearchCount = 30;

    static std::shared_ptr<AudioView> init();
    ~AudioView() override;

    // Configured before setOwnerIdAndAlbumId; that call starts loading.
    bool isCache = false;
    bool isRecomendation = false;
    bool isAdmin = false;
    // Shows the links section; lists opened from it (albums, recommendations, cache) have none.
    bool needAlbums = true;
    void setNeedAlbums(bool on);
    std::weak_ptr<AudioViewDelegate> delegate;
    // A delegate the list itself keeps, for one made only for this list (a composer's pick
    // forwarder): it goes when the list goes.
    std::shared_ptr<AudioViewDelegate> ownedDelegate;
    // The delegate's screen, where a pick returns to.
    std::weak_ptr<ui::ViewController> delegateScreen;
    // The player and its screen; none: the process's shared ones.
    std::shared_ptr<AudioPlayerController> playerController;
    std::shared_ptr<AudioPlayerViewController> playerScreen;
    void setOwnerIdAndAlbumId(const TamorValue& ownerId, const TamorValue& albumId);

    std::string guid;
    TamorValue ownerId;
    TamorValue albumId;
    std::map<std::string, std::shared_ptr<TamorAudio>> getAudioDict;
    std::vector<std::shared_ptr<TamorAudio>> getAudiosArray;
    std::vector<std::shared_ptr<TamorAudio>> searchResults;
    bool loading = false;
    bool endReached = false;
    double getAudiosUpdateTime = 0;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    // The tablet's long-press delete menu over the track rows.
    TabletDeleteMenu deleteMenu;

    // The list is showing search results (the search text is not empty).
    bool searching() const { return !searchText_.empty(); }
    bool canDelete() const;
    // The links rows shown above the list: none while searching or without needAlbums; a group
    // has its albums only, another member also the recommendations, the member also the cache.
    int linkRowCount() const;
    // The table's section of the tracks: 1 below the links, else 0.
    int listSection() const { return linkRowCount() > 0 ? 1 : 0; }
    // Opens the screen of a links row: the audio albums, the recommendations or the cache.
    void openLink(int row);
    // The list's tracks matching text, in list order; also in either transliteration.
    std::vector<std::shared_ptr<TamorAudio>> filter(const std::string& text) const;
    void setSearchText(const std::string& text);
    // Plays (or picks) the track of a row: section 0 of the search is the local matches,
    // section 1 the global results.
    void selectTrack(int section, int row);
    // Deletes a track row of the list (not in search); row counts the tracks only.
    void deleteRow(int row);
    // Adds a track (a global search result) to the member's audios.
    void addTrack(const std::shared_ptr<TamorAudio>& track);
    void loadPage(int offset);
    void checkData();
    void BackButtonPressed();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

    int numberOfSectionsInTableView(ui::TableView&) override { return searching() || listSection() == 1 ? 2 : 1; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::string tableViewTitleForHeaderInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        return listSection() == 1 && ip.section == 0 ? 44 : 50;
    }
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath& ip) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override { setSearchText(text); }
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& bar) override;

private:
    AudioView() = default;
    AudioPlayerController& player() const;
    static std::string keyOf(const TamorAudio& track);
    bool isOwnList() const;
    void mergePage(bool answered, int offset, const std::vector<std::shared_ptr<TamorAudio>>& tracks);
    void requestFinished(const core::Notification& n, bool recommendations);
    void removedByPlayer(const core::Notification& n);
    void reload();
    ui::TableViewCellPtr pagingCell(ui::TableView& t, bool global);
    ui::TableViewCellPtr linkCell(ui::TableView& t, int row);
    // Pushes a screen opened from this list where the list itself is shown.
    void open(const ui::ViewControllerPtr& screen);

    std::string searchText_;
    int pendingOffset_ = 0;
    // The page request pendingOffset_ belongs to: the answer of one it replaced (the first page
    // asked for twice) would otherwise be merged as the later page.
    std::weak_ptr<TamorRequest> pendingRequest_;
};
