#pragma once
// The photo grid: the photos of one album, all photos of an owner, or the photos a member is
// tagged in, as rows of 75-point square thumbnails, loaded 48 at a time as the status row
// comes into view, with pull to refresh. A tap opens the photo viewer at that photo, or, when
// a composer picks a photo, hands it to the composer and returns there. A long press offers to
// delete a photo the member may delete. Every request is bound to the grid's GUID and
// cancelled when the grid goes. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorValue.h"
#include "media/PhotosViewDelegate.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "views/PullToRefreshView.h"

class TamorRequest;

class PhotosView : public ui::View,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate,
                   public ui::ActionSheetDelegate {
public:
    static constexpr int kPageSize = 48;
    static constexpr double kThumbSize = 75;
    static constexpr double kPhotoRowHeight = 80;
    static constexpr double kStatusRowHeight = 50;
    static constexpr int kMaxPerRow = 7;
    // Thumbnails are shaped to their tile, so the loader decodes no more than a tile needs.
    static constexpr const char* kThumbFilter = "0_75_75_aspfill";

    static std::shared_ptr<PhotosView> create(const ui::Rect& frame);
    ~PhotosView() override;

    std::string guid;
    std::shared_ptr<ui::TableView> table;
    std::weak_ptr<ui::ViewController> parentViewController;
    core::Orientation orientation = core::Orientation::Portrait;
    TamorValue ownerId;
    TamorValue albumId;
    bool needProfile = false;
    bool isAdmin = false;
    std::weak_ptr<PhotosViewDelegate> delegate;
    // The delegate's own screen, where a pick returns to.
    std::weak_ptr<ui::ViewController> delegateScreen;
    std::vector<std::shared_ptr<TamorPhoto>> getPhotosArray;
    std::map<std::int64_t, std::shared_ptr<TamorPhoto>> getPhotosDict;
    int totalPhotosCount = 0;
    double getPhotosUpdateTime = 0;
    bool loading = false;
    bool endReached = false;
    std::shared_ptr<TamorPhoto> deletingPhoto;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;

    // Stores the set (an album of -100 is the tagged photos, kept as none) and asks for its
    // first page.
    void setOwnerIdAndAlbumId(const TamorValue& owner, const TamorValue& album);
    void setOrientation(core::Orientation o);
    // Thumbnails per row and the gap before and between them, for the device and orientation.
    int perRow() const;
    double gap() const;

    // --- Gestures on a thumbnail whose tag is the photo's index.
    void tapPhotoAtIndex(int index);
    void pressPhotoAtIndex(int index, const ui::Rect& thumbInTable);
    bool mayDelete(const TamorPhoto& photo) const;
    // Removes the photo here and asks the service to delete it.
    void deletePhoto(const std::shared_ptr<TamorPhoto>& photo);

    // --- Notification handlers
    void photosDidFinishLoadingWithStatus(const core::Notification& n);
    void photosAllDidFinishLoadingWithStatus(const core::Notification& n);
    void photoAlbumDidFinishUploading(const core::Notification& n);
    // Asks again for the first page when nothing is held or loading.
    void checkData();

    // --- Table
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) override;

private:
    explicit PhotosView(const ui::Rect& frame);
    void setUp();
    void requestPage(int offset);
    void mergeAnswer(const std::shared_ptr<TamorRequest>& request);
    ui::TableViewCellPtr photoCell(ui::TableView& table, int row);
    ui::TableViewCellPtr statusCell(ui::TableView& table);
};
