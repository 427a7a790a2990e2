#pragma once
// The photo albums of one owner (a member, or a group as its negated id): the virtual albums
// first (all photos, photos with the owner, wall photos, saved photos), then the real ones, each
// row with its cover, title and photo count, and a last row with a spinner while loading and the
// number of albums otherwise. A tap opens the album's grid. The owner, or an administrator of
// the group, creates albums with the new-album form and deletes real ones after confirming. With
// a delegate the screen is the first step of the photo picker: the grids it opens hand the
// picked photo to that delegate, and nothing can be created. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/model/TamorPhotoAlbum.h"
#include "SDK/model/TamorValue.h"
#include "media/PhotoAlbumCreateViewControllerDelegate.h"
#include "media/PhotosViewDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"
#include "views/PullToRefreshView.h"
#include "views/TabletDeleteMenu.h"

class PhotosAlbumsViewController : public CContainerViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::AlertViewDelegate,
                                   public PhotoAlbumCreateViewControllerDelegate {
public:
    static constexpr double kAlbumRowHeight = 59;
    static constexpr double kLastRowHeight = 50;
    static constexpr const char* kCoverFilter = "0_58_46_aspfill";

    // Starts loading at once.
    static std::shared_ptr<PhotosAlbumsViewController> initWithUid(const TamorValue& ownerId);
    ~PhotosAlbumsViewController() override;

    TamorValue ownerId;
    std::string guid;
    std::vector<std::shared_ptr<TamorPhotoAlbum>> getAlbumsArray;
    bool loading = true;
    bool loaded = false;
    double albumsUpdateTime = 0;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    // The tablet's long-press delete menu over the deletable rows.
    TabletDeleteMenu deleteMenu;
    std::shared_ptr<TamorPhotoAlbum> deletingAlbum;
    bool isAdmin = false;
    std::weak_ptr<PhotosViewDelegate> delegate;
    // The delegate's screen, where a pick returns to.
    std::weak_ptr<ui::ViewController> delegateScreen;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::Button> plusButton;

    bool isOwnerOrAdmin() const;
    bool canDeleteRow(int row) const;
    // The title a row shows: the −100 album of someone else is "photos with <name>".
    std::string titleForAlbum(const std::shared_ptr<TamorPhotoAlbum>& album) const;
    void openAlbumAtRow(int row);
    void requestAlbums();
    void checkData();
    // Asks to confirm the deletion of the album of a row.
    void commitDeleteRow(int row);
    // The tablet menu's item (also through the media tab, which forwards it): deletes its row.
    void deleteRow();

    void BackButtonPressed();
    void plusButtonPressed();
    void photoAlbumDidCreated(const std::shared_ptr<TamorPhotoAlbum>& album) override;
    void photoAlbumsDidFinishLoadingWithStatus(const core::Notification& n);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override { return canDeleteRow(ip.row); }
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath& ip) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, int index) override;

private:
    PhotosAlbumsViewController() = default;
    // Where the tablet opens what this list opens: the media tab around it, or the list itself.
    ui::ViewControllerPtr opener();
};
