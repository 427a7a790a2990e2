#pragma once
// The videos list: a member's or a group's videos, one video album's, or a member's profile
// videos, in pages of 100 with a paging row and pull to refresh. Above the videos a "Video
// albums" row opens the owner's albums. The search bar filters the loaded videos (also through
// transliteration) and searches all the service's videos below the matches. The owner, or a
// group's administrator, deletes rows; the member's own list uploads a video from the camera or
// the library through the messaging engine. A row opens the video's comments; its preview plays
// the movie when the video has a file the player can take. With a delegate the list is a
// picker: a row goes to the delegate and the member returns to the delegate's screen.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/model/TamorAlbum.h"
#include "SDK/model/TamorValue.h"
#include "SDK/model/TamorVideo.h"
#include "media/VideoViewDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/PullToRefreshView.h"
#include "views/TabletDeleteMenu.h"

class VideoView : public CContainerViewController,
                  public ui::TableViewDataSource,
                  public ui::TableViewDelegate,
                  public ui::SearchBarDelegate,
                  public ui::ActionSheetDelegate,
                  public ui::ImagePickerControllerDelegate {
public:
    static constexpr int kPageCount = 100;
    static constexpr int kSearchCount = 30;
    static constexpr double kVideoRowHeight = 84;
    static constexpr double kAlbumsRowHeight = 44;
    static constexpr const char* kPreviewFilter = "4_80_60_aspfill";

    // The comments screen of a video (installed by the program; none: a row opens nothing).
    using CommentsScreenFactory = std::function<ui::ViewControllerPtr(const std::shared_ptr<TamorVideo>&)>;
    static void setCommentsScreenFactory(CommentsScreenFactory factory);

    static std::shared_ptr<VideoView> init();
    ~VideoView() override;

    // Configured before setOwnerIdAndAlbumId, which starts loading.
    bool needProfile = false;
    bool isAdmin = false;
    std::weak_ptr<VideoViewDelegate> delegate;
    // The delegate's screen, where a pick returns to.
    std::weak_ptr<ui::ViewController> delegateScreen;
    // Tablet: the pane from which new panes open when this screen has no stack of its own.
    std::weak_ptr<ui::ViewController> ownerViewController;
    void setOwnerIdAndAlbumId(const TamorValue& ownerId, const std::shared_ptr<TamorAlbum>& album);
    void setNeedAlbums(bool on);
    bool needAlbums() const { return needAlbums_; }

    std::string guid;
    TamorValue ownerId;
    std::shared_ptr<TamorAlbum> albumId;
    std::vector<std::shared_ptr<TamorVideo>> getVideosArray;
    std::map<std::string, std::shared_ptr<TamorVideo>> getVideoDict;
    std::vector<std::shared_ptr<TamorVideo>> searchResults;
    int totalVideoCount = 0;
    bool loading = false;
    bool endReached = false;
    bool uploading = false;
    double getVideosUpdateTime = 0;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::SearchBar> searchBar;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::Button> plusButton;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    // The tablet's long-press delete menu over the deletable rows.
    TabletDeleteMenu deleteMenu;
    std::shared_ptr<ui::ImagePickerController> picker;

    bool searching() const { return !searchText_.empty(); }
    const std::string& searchText() const { return searchText_; }
    bool isOwnList() const;
    // The row may be deleted: the member's own list, an administered group's, or their own video.
    bool canDeleteVideo(const TamorVideo& video) const;
    std::vector<std::shared_ptr<TamorVideo>> filter(const std::string& text) const;
    void setSearchText(const std::string& text);
    // The section of the main table that holds the videos.
    int videoSection() const { return needAlbums_ ? 1 : 0; }
    void loadPage(int offset);
    void checkData();
    void selectRow(const ui::IndexPath& ip);
    void deleteRow(int row);
    // The preview of a row: plays the movie when it can, else selects the row.
    void playVideo(const ui::IndexPath& ip);
    void BackButtonPressed();
    void plusButtonPressed();
    // "%d:%02d", or "%d:%02d:%02d" from an hour on.
    static std::string durationText(std::int64_t seconds);
    // The file the movie player takes, by quality (best first); none when it has none.
    static std::optional<std::string> playableFile(const TamorVideo& video);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::string tableViewTitleForHeaderInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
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
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override;

private:
    VideoView() = default;
    static std::string keyOf(const TamorVideo& video);
    void videosDidFinishLoadingWithStatus(const core::Notification& n, bool profile);
    void videoDidUploaded(const core::Notification& n);
    void removedElsewhere(const core::Notification& n);
    void open(const ui::ViewControllerPtr& screen);
    void reload();
    ui::TableViewCellPtr videoCell(ui::TableView& t, const std::shared_ptr<TamorVideo>& video);

    bool needAlbums_ = true;
    std::string searchText_;
};
