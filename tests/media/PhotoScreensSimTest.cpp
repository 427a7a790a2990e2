// The photo screens against the simulator: the albums list opens an album's grid, the grid
// pages to the end of an album of 60 and opens the viewer at the tapped photo, the viewer pages
// past the 48 it was given and its like count is the service's, a photo is deleted from the
// grid, and the new-album form creates an album or says why it could not.
#include <gtest/gtest.h>

#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorLikes.h"
#include "media/ImageViewer.h"
#include "media/MediaController.h"
#include "media/PhotoAlbumCreateViewController.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/PhotosSelectViewController.h"
#include "media/PhotosView.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "views/LoadingView.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr std::int64_t kAlbumOwner = 1;
constexpr std::int64_t kSixtyPhotoAlbum = 300201;  // the demo member's album of 60 photos

class PhotoScreensSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
    }
    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        navigation.reset();
        enginetest::forgetSession(*sim_);
    }
    static bool waitUntil(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 15); }
    static Json callAs(std::int64_t as, const std::string& method, const Json& params) {
        return sim_->control("call", {{"as", as}, {"method", method}, {"params", params}})["response"];
    }
    // The grid screen of the album at a row of the list, opened as a tap would.
    std::shared_ptr<PhotosSelectViewController> openRow(const std::shared_ptr<PhotosAlbumsViewController>& list,
                                                        std::int64_t aid) {
        for (size_t row = 0; row < list->getAlbumsArray.size(); ++row)
            if (list->getAlbumsArray[row]->aid.toInt64() == aid) {
                list->openAlbumAtRow(static_cast<int>(row));
                return std::dynamic_pointer_cast<PhotosSelectViewController>(navigation->topViewController());
            }
        return nullptr;
    }

    testsupport::TempDir dir;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(PhotoScreensSim, AlbumsOpenAGridThatPagesAndOpensTheViewerAtTheTappedPhoto) {
    auto list = PhotosAlbumsViewController::initWithUid(kAlbumOwner);
    navigation = ui::NavigationController::initWithRootViewController(list);
    navigation->view()->layoutIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    ASSERT_GE(list->getAlbumsArray.size(), 5u);
    EXPECT_EQ(list->getAlbumsArray[0]->aid.toInt64(), 0);
    // Virtual albums are never deletable; the member's own real ones are.
    EXPECT_FALSE(list->canDeleteRow(0));
    EXPECT_FALSE(list->canDeleteRow(static_cast<int>(list->getAlbumsArray.size())));

    auto screen = openRow(list, kSixtyPhotoAlbum);
    ASSERT_TRUE(screen);
    auto grid = screen->photosView;
    ASSERT_TRUE(grid);
    screen->view()->layoutIfNeeded();
    EXPECT_TRUE(screen->mayUpload());
    ASSERT_TRUE(waitUntil([&] { return !grid->loading && grid->getPhotosArray.size() == 48u; }));
    EXPECT_EQ(grid->totalPhotosCount, 60);
    // Drawing the status row asks for the rest.
    grid->table->reloadData();
    grid->table->scrollRectToVisibleAnimated(grid->table->rectForRowAtIndexPath({0, grid->table->numberOfRowsInSection(0) - 1}), false);
    grid->table->layoutIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return grid->getPhotosArray.size() == 60u; }));
    EXPECT_EQ(grid->table->numberOfRowsInSection(0), 60 / grid->perRow() + 1);

    // A viewer given only the first 48 photos reaches the 49th through a further page.
    grid->getPhotosArray.resize(48);
    grid->tapPhotoAtIndex(40);
    auto viewer = std::dynamic_pointer_cast<ImageViewer>(navigation->topViewController());
    ASSERT_TRUE(viewer);
    viewer->view()->layoutIfNeeded();
    viewer->viewWillAppear(false);
    EXPECT_EQ(viewer->currentIndex, 40);
    EXPECT_EQ(viewer->Attach, grid->getPhotosArray[40]);
    EXPECT_EQ(viewer->album_.toInt64(), kSixtyPhotoAlbum);
    EXPECT_TRUE(viewer->loading);
    ASSERT_TRUE(waitUntil([&] { return !viewer->loading; }));
    ASSERT_EQ(viewer->Photos.size(), 60u);
    viewer->PageScroll->setContentOffset({48 * viewer->PageScroll->bounds().width(), 0});
    EXPECT_EQ(viewer->currentIndex, 48);
    EXPECT_TRUE(viewer->LImage && viewer->CImage && viewer->RImage);
    EXPECT_EQ(viewer->CImage->Attach, viewer->Photos[48]);
}

TEST_F(PhotoScreensSim, ATouchOnAThumbnailOpensTheViewerAtIt) {
    auto list = PhotosAlbumsViewController::initWithUid(kAlbumOwner);
    navigation = ui::NavigationController::initWithRootViewController(list);
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    navigation->view()->setFrame(window->bounds());
    window->addSubview(navigation->view());
    window->layoutIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    auto screen = openRow(list, kSixtyPhotoAlbum);
    ASSERT_TRUE(screen && screen->photosView);
    auto grid = screen->photosView;
    ASSERT_TRUE(waitUntil([&] { return !grid->loading && !grid->getPhotosArray.empty(); }));
    grid->table->reloadData();
    window->layoutIfNeeded();
    // The second tile of the first row.
    const ui::Rect row = grid->table->convertRectToView(grid->table->rectForRowAtIndexPath({0, 0}), nullptr);
    window->tap({row.x() + grid->gap() * 2 + PhotosView::kThumbSize * 1.5, row.y() + 40});
    core::RunLoop::main().runUntil([&] { return navigation->topViewController() != screen; }, 2);
    auto viewer = std::dynamic_pointer_cast<ImageViewer>(navigation->topViewController());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->currentIndex, 1);
    navigation->view()->removeFromSuperview();
    window->setHidden(true);
}

TEST_F(PhotoScreensSim, ViewerLikeReachesTheServiceAndKeepsItsCount) {
    auto page = callAs(kAlbumOwner, "photos.get", {{"uid", 35}, {"aid", 300031}, {"extended", 1}});
    ASSERT_GE(page.size(), 2u);
    auto photo = TamorPhoto::initWithDictionary(page[1]);
    photo->likes.reset();
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid({photo}, 0, 0, TamorValue(),
                                                                                          TamorValue());
    viewer->view()->layoutIfNeeded();
    viewer->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return photo->likes != nullptr; }));
    EXPECT_EQ(viewer->barButton2->currentTitle(), core::Strings::localized("like"));
    const auto before = photo->likes->count.toInt64();
    viewer->like();
    EXPECT_EQ(viewer->barButton2->currentTitle(), core::Strings::localized("unlike"));
    const Json target = {{"type", "photo"}, {"owner_id", 35}, {"item_id", photo->pid.json()}};
    ASSERT_TRUE(waitUntil([&] { return callAs(kAlbumOwner, "likes.isLiked", target) == 1; }));

    // The count shown next is the service's, whatever was guessed here.
    photo->likes->count = 999;
    MediaController::sharedController()->loadPhotoForPidAndOwnerAndAccessKey(photo->pid, 35, TamorValue());
    ASSERT_TRUE(waitUntil([&] { return photo->likes->count.toInt64() != 999; }));
    EXPECT_EQ(photo->likes->count.toInt64(), before + 1);
    viewer->like();
    ASSERT_TRUE(waitUntil([&] { return callAs(kAlbumOwner, "likes.isLiked", target) == 0; }));
}

TEST_F(PhotoScreensSim, GridDeletesOnlyWhatTheMemberMayAndTheServiceLosesIt) {
    auto grid = PhotosView::create({0, 0, 320, 480});
    grid->setOwnerIdAndAlbumId(kAlbumOwner, kSixtyPhotoAlbum);
    ASSERT_TRUE(waitUntil([&] { return !grid->loading; }));
    auto photo = grid->getPhotosArray.front();
    EXPECT_TRUE(grid->mayDelete(*photo));
    auto stranger = TamorPhoto::initWithDictionary({{"pid", 1}, {"owner_id", 35}, {"user_id", 35}});
    EXPECT_FALSE(grid->mayDelete(*stranger));
    const int total = grid->totalPhotosCount;
    grid->deletePhoto(photo);
    EXPECT_EQ(grid->totalPhotosCount, total - 1);
    EXPECT_EQ(grid->getPhotosDict.count(photo->pid.toInt64()), 0u);
    ASSERT_TRUE(waitUntil([&] {
        return callAs(kAlbumOwner, "photos.get", {{"aid", kSixtyPhotoAlbum}, {"limit", 1}})[0] == total - 1;
    }));
}

TEST_F(PhotoScreensSim, PickedPhotoIsUploadedIntoTheOpenAlbumAndItsFileRemoved) {
    core::Paths::configure(dir.path().string());
    auto created = callAs(kAlbumOwner, "photos.createAlbum", {{"title", "Quay"}});
    auto album = TamorPhotoAlbum::initWithDictionary(created);
    ASSERT_TRUE(album);
    auto screen = PhotosSelectViewController::initWithAlbum(album);
    auto grid = PhotosView::create({0, 0, 320, 480});
    screen->setPhotosView(grid);
    grid->setOwnerIdAndAlbumId(kAlbumOwner, album->aid);
    navigation = ui::NavigationController::initWithRootViewController(screen);
    navigation->view()->layoutIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return !grid->loading; }));
    EXPECT_TRUE(grid->getPhotosArray.empty());
    EXPECT_TRUE(screen->mayUpload());

    ui::ImagePickerController picker;
    ui::ImagePickerMediaInfo info;
    info.mediaType = ui::kMediaTypeImage;
    info.originalImage = gfx::Image::blank({800, 600});
    screen->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    ASSERT_TRUE(screen->uploadingFile);
    const std::string file = *screen->uploadingFile;
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(LoadingView::sharedLoadingView()->isShowed());
    ASSERT_TRUE(waitUntil([&] { return grid->getPhotosArray.size() == 1; }));
    EXPECT_EQ(grid->getPhotosArray[0]->aid.toInt64(), album->aid.toInt64());
    EXPECT_EQ(grid->totalPhotosCount, 1);
    EXPECT_FALSE(LoadingView::sharedLoadingView()->isShowed());
    EXPECT_EQ(LoadingView::sharedLoadingView()->progressLabel->text(), "100%");
    EXPECT_FALSE(std::filesystem::exists(file));
    core::Paths::configure("");
}

TEST_F(PhotoScreensSim, GridLaysOutItsRowsForTheDevice) {
    struct Case {
        core::DeviceProfile device;
        core::Orientation orientation;
        int perRow;
        double gap;
    };
    auto phone568 = core::DeviceProfile::phone();
    phone568.screenHeight = 568;
    auto phone480 = core::DeviceProfile::phone();
    phone480.screenHeight = 480;
    const Case cases[] = {
        {phone568, core::Orientation::Portrait, 4, 4},
        {phone480, core::Orientation::LandscapeLeft, 6, 4},
        {phone568, core::Orientation::LandscapeRight, 7, 5.375},
        {core::DeviceProfile::tablet(), core::Orientation::Portrait, 6, 4},
    };
    const auto saved = *core::Device::profile();
    for (const auto& c : cases) {
        core::Device::configure(c.device);
        auto grid = PhotosView::create({0, 0, 320, 480});
        grid->orientation = c.orientation;
        EXPECT_EQ(grid->perRow(), c.perRow);
        EXPECT_DOUBLE_EQ(grid->gap(), c.gap);
        // An empty grid has one status row of photo-row height; 4 photos on a phone in
        // portrait make one row of four and the status row.
        EXPECT_EQ(grid->tableViewNumberOfRowsInSection(*grid->table, 0), 1);
        EXPECT_EQ(grid->tableViewHeightForRowAtIndexPath(*grid->table, {0, 0}), PhotosView::kPhotoRowHeight);
    }
    core::Device::configure(saved);
}

TEST_F(PhotoScreensSim, NewAlbumFormCreatesOrSaysWhy) {
    struct Receiver : PhotoAlbumCreateViewControllerDelegate {
        std::vector<std::shared_ptr<TamorPhotoAlbum>> albums;
        void photoAlbumDidCreated(const std::shared_ptr<TamorPhotoAlbum>& album) override { albums.push_back(album); }
    };
    auto receiver = std::make_shared<Receiver>();
    auto form = PhotoAlbumCreateViewController::create();
    form->delegate = receiver;
    form->view()->layoutIfNeeded();
    EXPECT_EQ(form->pickerViewNumberOfRowsInComponent(*form->privacyPicker, 0), 4);

    form->doneButtonClick();
    EXPECT_FALSE(form->creating);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    ui::AlertView::visibleAlerts().front()->dismissWithClickedButtonIndexAnimated(0, false);

    // A name of spaces only is a name: it is sent (the service refuses it, and the form says so).
    form->nameField->setText("   ");
    form->doneButtonClick();
    EXPECT_TRUE(form->creating);
    ASSERT_TRUE(waitUntil([&] { return !form->creating; }));
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    ui::AlertView::visibleAlerts().front()->dismissWithClickedButtonIndexAnimated(0, false);

    form->nameField->setText("Harbour walk");
    form->pickerViewDidSelectRowInComponent(*form->privacyPicker, 2, 0);
    form->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] { return !form->creating; }));
    ASSERT_EQ(receiver->albums.size(), 1u);
    const auto aid = receiver->albums[0]->aid;
    auto saved = callAs(kAlbumOwner, "photos.getAlbums", {{"aids", aid.json()}});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["privacy"], 2);

    // A lost creation is shown and nothing reaches the delegate.
    sim_->control("fail", {{"kind", "drop"}, {"method", "photos.createAlbum"}, {"count", 11}});
    form->doneButtonClick();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !form->creating; }, 60));
    EXPECT_EQ(receiver->albums.size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
}

}  // namespace
