// The photo screens against the simulator: the albums list opens an album's grid, the grid
// pages to the end of an album of 60 and opens the viewer at the tapped photo, the viewer pages
// past the 48 it was given and its like count is the service's, a photo is deleted from the
// grid, and the new-album form creates an album or says why it could not.
#include <gtest/gtest.h>

#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/util/CountString.h"
#include "media/ImageViewer.h"
#include "media/MediaController.h"
#include "media/MediaViewController.h"
#include "media/PhotoAlbumCreateViewController.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/PhotosSelectViewController.h"
#include "media/PhotosView.h"
#include "media/PhotoSharing.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ButtonSheet.h"
#include "platform/ui/Pasteboard.h"
#include "SDK/util/TamorUtilities.h"
#include "shell/PeopleScreens.h"
#include "shell/PanestackViewController.h"
#include "shell/ScreenRoles.h"
#include "shell/iPadMainViewController.h"
#include "tests/support/Fingers.h"
#include "tests/media/TabletRoot.h"
#include "tests/support/OnTheTablet.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "views/LoadingView.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/Window.h"
#include "sim/SimState.h"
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
        // Tests delete and add media on the service: each starts from the same world.
        worldBefore = sim_->withState([](sim::SimState& s) {
            Json kept;
            for (const char* name : kKeptCollections) kept[name] = s.world.collection(name);
            return kept;
        });
    }
    void TearDown() override {
        sim_->withState([this](sim::SimState& s) {
            for (const char* name : kKeptCollections) s.world.mutableCollection(name) = worldBefore[name];
            s.rules.clear();
            return 0;
        });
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

    static constexpr const char* kKeptCollections[] = {"photos", "albums", "videos", "video_albums", "documents"};
    Json worldBefore;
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
    // Its Back is a header button as wide as its label needs.
    screen->viewWillAppear(false);
    EXPECT_GE(screen->BackButton->frame().width(), screen->BackButton->titleLabel().sizeThatFits({0, 0}).width + 10);
    EXPECT_EQ(screen->BackButton->frame().height(), 30);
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

// Lets real time pass on the main run loop (a finger's pace).
void fingerPause(double seconds) { core::RunLoop::main().runUntil([] { return false; }, seconds); }

// A finger dragged from one point to another in steps, resting before it lifts or not.
void fingerDrag(ui::Point from, ui::Point to, int steps, double stepSeconds, double restSeconds) {
    ASSERT_TRUE(ui::screenTouches::down(1, from));
    for (int i = 1; i <= steps; ++i) {
        fingerPause(stepSeconds);
        const double f = static_cast<double>(i) / steps;
        ui::screenTouches::move(1, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    if (restSeconds > 0) fingerPause(restSeconds);
    ui::screenTouches::up(1, to);
}

TEST_F(PhotoScreensSim, ViewerPagesUnderAFingerDraggedSlowlyOrFlicked) {
    auto answer = callAs(kAlbumOwner, "photos.get", {{"uid", kAlbumOwner}, {"aid", kSixtyPhotoAlbum}, {"limit", 12}});
    std::vector<std::shared_ptr<TamorPhoto>> photos;
    for (size_t i = 1; i < answer.size(); ++i) photos.push_back(TamorPhoto::initWithDictionary(answer[i]));
    ASSERT_EQ(photos.size(), 12u);
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(photos, 0, 60,
                                                                                          kSixtyPhotoAlbum, kAlbumOwner);
    navigation = ui::NavigationController::initWithRootViewController(std::make_shared<ui::ViewController>());
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    navigation->pushViewControllerAnimated(viewer, false);
    window->layoutIfNeeded();
    ASSERT_EQ(navigation->topViewController(), viewer);
    ASSERT_TRUE(viewer->CImage);
    const ui::Point mid{160, 240};

    struct Case {
        const char* what;
        double dx;            // how far the finger goes sideways
        int steps;
        double stepSeconds;
        double restSeconds;   // still before it lifts: nothing is thrown
        int turn;             // pages turned
    } cases[] = {
        {"slow drag right to left past half a photo", -200, 10, 0.03, 0.2, 1},
        {"quick flick right to left", -60, 3, 0.01, 0, 1},
        {"slow drag left to right past half a photo", 200, 10, 0.03, 0.2, -1},
        {"short slow drag springs back", -80, 5, 0.03, 0.2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = viewer->currentIndex;
        fingerDrag(mid, {mid.x + c.dx, mid.y}, c.steps, c.stepSeconds, c.restSeconds);
        fingerPause(ui::ScrollView::kDecelerationDuration + 0.1);
        EXPECT_EQ(viewer->currentIndex, before + c.turn);
        EXPECT_EQ(viewer->PageScroll->contentOffset().x, viewer->currentIndex * viewer->PageScroll->bounds().width());
        EXPECT_EQ(viewer->Attach, viewer->Photos[static_cast<size_t>(viewer->currentIndex)]);
        EXPECT_EQ(navigation->topViewController(), viewer);
    }
    // A vertical flick on a photo that fits closes the viewer.
    fingerDrag(mid, {mid.x, mid.y - 120}, 3, 0.01, 0);
    EXPECT_NE(navigation->topViewController(), viewer);
    window->setHidden(true);
    window->setRootViewController(nullptr);
}

// The comments screen of a photo, as the comments screens are found among the open ones.
class PhotoCommentsPane : public ui::ViewController, public CommentsScreen {
public:
    explicit PhotoCommentsPane(std::shared_ptr<TamorPhoto> p) : photo(std::move(p)) {}
    std::shared_ptr<TamorPost> currentPost() const override { return nullptr; }
    std::shared_ptr<TamorPhoto> currentPhoto() const override { return photo; }
    std::shared_ptr<TamorVideo> currentVideo() const override { return nullptr; }
    std::shared_ptr<TamorPhoto> photo;
};

// The people screens with only a forward-to picker, which records what it was handed.
class ForwardPickerOnly : public PeopleScreens {
public:
    ui::ViewControllerPtr chatMembersScreen(const std::shared_ptr<TamorMessage>&) override { return nullptr; }
    ui::ViewControllerPtr newChatScreenWithPerson(const std::shared_ptr<TamorMessage>&, std::int64_t) override {
        return nullptr;
    }
    ui::ViewControllerPtr addPersonPicker(std::weak_ptr<FriendsSelectViewControllerDelegate>) override { return nullptr; }
    ui::ViewControllerPtr friendsOfMember(std::int64_t, const std::string&, bool) override { return nullptr; }
    ui::ViewControllerPtr likersScreen(std::int64_t, std::int64_t, const std::string&) override { return nullptr; }
    ui::ViewControllerPtr followersScreen(std::int64_t) override { return nullptr; }
    ui::ViewControllerPtr forwardPicker(const Forwarded& item) override {
        handed.push_back(item.photo);
        pickers.push_back(std::make_shared<ui::ViewController>());
        return pickers.back();
    }
    std::vector<std::shared_ptr<TamorPhoto>> handed;
    std::vector<ui::ViewControllerPtr> pickers;
};

std::vector<std::shared_ptr<TamorPhoto>> albumPhotos(const Json& answer) {
    std::vector<std::shared_ptr<TamorPhoto>> photos;
    for (size_t i = 1; i < answer.size(); ++i) photos.push_back(TamorPhoto::initWithDictionary(answer[i]));
    return photos;
}

TEST_F(PhotoScreensSim, ViewerSendsThePhotoToTheForwardPickerAndCopiesItsLink) {
    auto people = std::make_shared<ForwardPickerOnly>();
    PeopleScreens::setShared(people);
    ImageViewer::setForwarder(photo_sharing::forwardInMessage);
    ImageViewer::setLinkCopier(photo_sharing::copyLink);
    ui::Pasteboard::generalPasteboard().resetForTesting();
    auto photos = albumPhotos(callAs(kAlbumOwner, "photos.get", {{"uid", kAlbumOwner}, {"aid", 300001}}));
    ASSERT_EQ(photos.size(), 3u);
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(photos, 1, 0, TamorValue(),
                                                                                          TamorValue());
    navigation = ui::NavigationController::initWithRootViewController(std::make_shared<ui::ViewController>());
    navigation->pushViewControllerAnimated(viewer, false);
    viewer->view()->layoutIfNeeded();
    viewer->viewWillAppear(false);
    auto sheet = std::make_shared<ui::ActionSheet>("", viewer, "Cancel", "", std::vector<std::string>{"a", "b", "c"});

    viewer->actionSheetDidDismissWithButtonIndex(*sheet, 2);  // "CopyLink"
    const std::string link = TamorUtilities::srcForPhotoWithQuality(
        *photos[1], core::UserDefaults::standard()->integerForKey("ViewQuality"));
    ASSERT_FALSE(link.empty());
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), link);

    viewer->actionSheetDidDismissWithButtonIndex(*sheet, 1);  // "SendWithMessage"
    ASSERT_EQ(people->handed.size(), 1u);
    EXPECT_EQ(people->handed[0], photos[1]);
    EXPECT_EQ(navigation->topViewController(), people->pickers[0]);

    ImageViewer::setForwarder(nullptr);
    ImageViewer::setLinkCopier(nullptr);
    PeopleScreens::setShared(nullptr);
}

TEST_F(PhotoScreensSim, OnTheTabletCommentsAndTheForwardPickerOpenBesideTheOpeningPane) {
    testsupport::OnTheTablet tablet;
    auto root = iPadMainViewController::init();
    struct CleanRoot {
        ~CleanRoot() {
            iPadMainViewController::CleanInstance();
            ImageViewer::setCommentsScreenFactory(nullptr);
            ImageViewer::setForwarder(nullptr);
            PeopleScreens::setShared(nullptr);
        }
    } cleanRoot;
    tablet.window->setRootViewController(root);
    tablet.window->layoutIfNeeded();
    auto first = std::make_shared<ui::ViewController>();
    auto grid = std::make_shared<ui::ViewController>();  // the pane the viewer is opened from
    iPadMainViewController::pushViewControllerFromControllerToStart(first, nullptr, true);
    iPadMainViewController::pushViewControllerFromController(grid, first);
    const auto& panes = root->panestackViewController()->viewControllersStack();
    ASSERT_EQ(panes.size(), 2u);

    int made = 0;
    ImageViewer::setCommentsScreenFactory([&](const std::shared_ptr<TamorPhoto>& photo, const ImageViewer&) -> ui::ViewControllerPtr {
        ++made;
        return std::make_shared<PhotoCommentsPane>(photo);
    });
    auto people = std::make_shared<ForwardPickerOnly>();
    PeopleScreens::setShared(people);
    ImageViewer::setForwarder(photo_sharing::forwardInMessage);
    auto photos = albumPhotos(callAs(kAlbumOwner, "photos.get", {{"uid", kAlbumOwner}, {"aid", 300001}}));
    ASSERT_FALSE(photos.empty());
    auto openViewer = [&] {
        auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(photos, 0, 0, TamorValue(),
                                                                                              TamorValue());
        viewer->showFromView = grid->view();
        ImageViewer::present(viewer, grid);
        EXPECT_TRUE(waitUntil([&] { return viewer->presentingViewController() && viewer->isViewLoaded(); }));
        fingerPause(0.6);  // the presentation's animation ends
        return viewer;
    };
    auto closed = [&](const std::shared_ptr<ImageViewer>& viewer) {
        return waitUntil([&] { return !viewer->presentingViewController(); });
    };

    auto viewer = openViewer();
    // The status strip looks as above the panes, the header below it, Like and Comments whole.
    auto inWindow = [](const std::shared_ptr<ui::View>& v) { return v->convertRectToView(v->bounds(), nullptr); };
    ASSERT_TRUE(viewer->statusStrip);
    EXPECT_EQ(inWindow(viewer->statusStrip), (ui::Rect{0, 0, 768, ImageViewer::kStatusStrip}));
    EXPECT_EQ(viewer->statusStrip->backgroundColor(), root->view()->backgroundColor());
    ASSERT_TRUE(viewer->headerBar());
    EXPECT_EQ(inWindow(viewer->headerBar()).y(), ImageViewer::kStatusStrip);
    for (const auto& button : {viewer->barButton, viewer->barButton2}) {
        EXPECT_LE(inWindow(button).maxY(), tablet.window->bounds().height());
        EXPECT_GE(inWindow(button).y(), inWindow(viewer->toolBar).y());
    }
    viewer->showComments();
    EXPECT_TRUE(closed(viewer));
    ASSERT_EQ(panes.size(), 3u);
    auto comments = panes[2];
    EXPECT_TRUE(std::dynamic_pointer_cast<PhotoCommentsPane>(comments));
    EXPECT_EQ(panes[1], grid);

    // Comments of the same photo again: the open pane comes forward, nothing new is made.
    viewer = openViewer();
    viewer->showComments();
    EXPECT_TRUE(closed(viewer));
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(panes[2], comments);
    EXPECT_EQ(made, 1);

    // "Send with message" opens the picker beside the grid, in place of the panes after it.
    viewer = openViewer();
    auto sheet = std::make_shared<ui::ActionSheet>("", viewer, "Cancel", "", std::vector<std::string>{"a", "b", "c"});
    viewer->actionSheetDidDismissWithButtonIndex(*sheet, 1);
    EXPECT_TRUE(closed(viewer));
    ASSERT_EQ(people->pickers.size(), 1u);
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(panes[1], grid);
    EXPECT_EQ(panes[2], people->pickers[0]);
}

TEST_F(PhotoScreensSim, OnTheTabletTheViewersCloseTappedOnScreenDismissesIt) {
    mediatest::TabletRoot screen;
    auto root = screen.root;
    auto grid = std::make_shared<ui::ViewController>();
    iPadMainViewController::pushViewControllerFromControllerToStart(grid, nullptr, true);
    auto photos = albumPhotos(callAs(kAlbumOwner, "photos.get", {{"uid", kAlbumOwner}, {"aid", 300001}}));
    ASSERT_FALSE(photos.empty());
    auto viewer =
        ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(photos, 0, 0, TamorValue(), TamorValue());
    viewer->showFromView = grid->view();
    ImageViewer::present(viewer, grid);
    ASSERT_TRUE(waitUntil([&] { return viewer->presentingViewController() && viewer->isViewLoaded(); }));
    fingerPause(0.6);  // the presentation's animation ends

    ASSERT_TRUE(viewer->headerBar());
    ui::screenSignature();  // the window lays its bars out, as its next frame does
    auto close = std::dynamic_pointer_cast<ui::Button>(viewer->headerBar()->leftView());
    ASSERT_TRUE(close);
    EXPECT_EQ(close->currentTitle(), core::Strings::localized("Close"));
    ASSERT_TRUE(fingers::tap(*close));
    EXPECT_TRUE(waitUntil([&] { return !viewer->presentingViewController(); }));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// On the tablet a finger held on one of the member's own photos in an album's pane offers its
// deletion in a sheet, which Escape puts away.
TEST_F(PhotoScreensSim, OnTheTabletAFingerHeldOnAnOwnPhotoOffersItsDeletion) {
    mediatest::TabletRoot screen;
    auto album = TamorPhotoAlbum::initWithDictionary({{"aid", kSixtyPhotoAlbum}, {"owner_id", kAlbumOwner}, {"title", "Walk"}});
    auto pane = PhotosSelectViewController::initWithAlbum(album);
    auto grid = PhotosView::create({0, 0, 480, 1004});
    pane->setPhotosView(grid);
    grid->setOwnerIdAndAlbumId(kAlbumOwner, kSixtyPhotoAlbum);
    iPadMainViewController::pushViewControllerFromControllerToStart(pane, nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return !grid->loading && !grid->getPhotosArray.empty(); }));
    fingerPause(0.6);
    auto hold = [&](int index) {
        auto cell = grid->table->cellForRowAtIndexPath({0, 0});
        if (!cell) return false;
        std::shared_ptr<ui::View> thumb;
        for (const auto& v : cell->contentView()->subviews())
            if (v->tag() == index && !v->isHidden()) thumb = v;
        if (!thumb) return false;
        const ui::Point at = fingers::centreOf(*thumb);
        if (!ui::screenTouches::down(fingers::kFinger, at)) return false;
        fingerPause(0.8);
        ui::screenTouches::up(fingers::kFinger, at);
        fingerPause(0.3);
        return true;
    };
    ASSERT_TRUE(hold(0));
    auto sheets = ui::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets.front()->title(), core::Strings::localized("DeletePhoto"));
    EXPECT_TRUE(ui::ButtonSheet::cancelFrontMost());
    fingerPause(0.4);
    EXPECT_TRUE(ui::ActionSheet::visibleActionSheets().empty());
}

// The new-album form is the popover's whole content on the tablet: its Back, its Done after a
// creation and a tap outside each close the popover.
TEST_F(PhotoScreensSim, OnTheTabletTheNewAlbumPopoverClosesByBackByDoneAndByATapOutside) {
    mediatest::TabletRoot screen;
    auto root = screen.root;
    auto list = PhotosAlbumsViewController::initWithUid(kAlbumOwner);
    iPadMainViewController::pushViewControllerFromControllerToStart(list, nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return !list->getAlbumsArray.empty(); }));
    fingerPause(0.3);
    auto openForm = [&]() -> std::shared_ptr<PhotoAlbumCreateViewController> {
        EXPECT_TRUE(fingers::tap(*list->plusButton));
        fingerPause(0.3);
        if (!root->popover()) return nullptr;
        return std::dynamic_pointer_cast<PhotoAlbumCreateViewController>(root->popover()->contentViewController());
    };

    auto form = openForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(fingers::tap(*form->BackButton));
    EXPECT_FALSE(root->popover());

    ASSERT_TRUE(openForm());
    EXPECT_TRUE(fingers::tapAt({40, 300}));  // over the menu, clear of the popover and the keyboard
    EXPECT_FALSE(root->popover());

    const std::size_t albumsBefore = list->getAlbumsArray.size();
    form = openForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(fingers::type("Harbour lights"));  // the name field has the keyboard as the form opens
    ASSERT_TRUE(fingers::tap(*form->DoneButton));
    EXPECT_TRUE(waitUntil([&] { return !root->popover(); }));
    EXPECT_TRUE(waitUntil([&] { return list->getAlbumsArray.size() == albumsBefore + 1; }));
}

// The Media pane's albums segment carries the albums list's + in its own header: a tap there
// opens the form in a popover that points at the + where it is drawn.
TEST_F(PhotoScreensSim, OnTheTabletTheMediaPanesPlusOpensTheNewAlbumFormAtIt) {
    mediatest::TabletRoot screen;
    auto& tablet = screen.tablet;
    auto root = screen.root;
    auto tab = MediaViewController::init();
    iPadMainViewController::pushViewControllerFromControllerToStart(tab, nullptr, true);
    tab->setSelectedSegmentIndex(2);
    tablet.window->layoutIfNeeded();
    ASSERT_TRUE(tab->view3 && tab->view3->plusButton);
    ASSERT_TRUE(waitUntil([&] { return !tab->view3->getAlbumsArray.empty(); }));
    fingerPause(0.3);

    const ui::Point plus = fingers::centreOf(*tab->view3->plusButton);
    ASSERT_TRUE(fingers::tap(*tab->view3->plusButton));
    fingerPause(0.3);
    auto popover = root->popover();
    ASSERT_TRUE(popover && popover->isPopoverVisible());
    ASSERT_TRUE(std::dynamic_pointer_cast<PhotoAlbumCreateViewController>(popover->contentViewController()));
    const ui::Rect frame = popover->popoverFrame();
    EXPECT_GE(plus.x, frame.x());
    EXPECT_LE(plus.x, frame.maxX());
    EXPECT_GT(frame.y(), plus.y);  // below the header it points up to
}

TEST_F(PhotoScreensSim, ViewerLikeReachesTheServiceAndKeepsItsCount) {
    auto page = callAs(kAlbumOwner, "photos.get", {{"uid", 35}, {"aid", 300031}, {"extended", 1}});
    ASSERT_GE(page.size(), 2u);
    auto photo = TamorPhoto::initWithDictionary(page[1]);
    photo->likes.reset();
    for (const char* text : {"Lovely light", "Where is this?"})
        callAs(kAlbumOwner, "photos.createComment", {{"owner_id", 35}, {"pid", photo->pid.json()}, {"message", text}});
    ImageViewer::setCommentsScreenFactory([](const std::shared_ptr<TamorPhoto>&, const ImageViewer&) { return ui::ViewControllerPtr(); });
    auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid({photo}, 0, 0, TamorValue(),
                                                                                          TamorValue());
    viewer->view()->layoutIfNeeded();
    viewer->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return photo->likes != nullptr; }));
    // The comments button counts the photo's comments.
    ASSERT_TRUE(waitUntil([&] { return viewer->barButton->isEnabled(); }));
    EXPECT_EQ(viewer->barButton->currentTitle(),
              CountString::getCountStringForNumber(2, core::Strings::localized("comments"),
                                                   core::Strings::localized("1 comment"),
                                                   core::Strings::localized("2 comment"),
                                                   core::Strings::localized("3 comment")));
    ImageViewer::setCommentsScreenFactory(nullptr);
    // The button says what a tap does and how many like the photo.
    auto titled = [](const char* key, std::int64_t count) {
        return core::Strings::localized(key) + (count > 0 ? " \u00b7 " + std::to_string(count) : std::string());
    };
    const auto before = photo->likes->count.toInt64();
    EXPECT_EQ(viewer->barButton2->currentTitle(), titled("like", before));
    viewer->like();
    EXPECT_EQ(viewer->barButton2->currentTitle(), titled("unlike", before + 1));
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

// The privacy wheel shows when the keyboard goes and hides under it when it comes, on the phone
// below the header and on the tablet inside the form's own popover size.
TEST_F(PhotoScreensSim, NewAlbumFormKeepsThePrivacyWheelClearOfTheKeyboard) {
    struct Case {
        const char* what;
        bool tablet;
        core::Orientation orientation;
        ui::Rect formFrame;  // where the form stands in the window
    } cases[] = {
        {"phone portrait", false, core::Orientation::Portrait, {0, 64, 320, 416}},
        {"phone landscape", false, core::Orientation::LandscapeLeft, {0, 52, 480, 268}},
        {"tablet popover", true, core::Orientation::Portrait, {100, 100, 320, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tablet) core::Device::configure(core::DeviceProfile::tablet());
        core::Device::setOrientation(c.orientation);
        struct Restore {
            ~Restore() {
                core::Device::setOrientation(core::Orientation::Portrait);
                core::Device::configure(core::DeviceProfile::phone());
            }
        } restore;
        const ui::Rect screen = ui::Screen::mainScreen().boundsForInterfaceOrientation();
        auto window = std::make_shared<ui::Window>(screen);
        window->makeKeyAndVisible();
        auto form = PhotoAlbumCreateViewController::create();
        form->view()->setFrame(c.formFrame);
        window->addSubview(form->view());
        form->viewWillAppear(false);
        window->layoutIfNeeded();
        auto inWindow = [&](const std::shared_ptr<ui::View>& v) { return v->convertRectToView(v->bounds(), nullptr); };

        // The form opens with the keyboard on the name: the wheel is out of view.
        ASSERT_TRUE(form->nameField->isFirstResponder());
        EXPECT_TRUE(form->isFieldEditing);
        const ui::Rect formBox = inWindow(form->view());
        EXPECT_GE(inWindow(form->privacyPicker).y(), formBox.maxY() - 1);

        // The privacy row puts the keyboard away and brings the wheel, whole, into the form.
        form->tableViewDidSelectRowAtIndexPath(*form->table, {0, 1});
        EXPECT_FALSE(form->isFieldEditing);
        const ui::Rect wheel = inWindow(form->privacyPicker);
        EXPECT_GE(wheel.y(), formBox.y());
        EXPECT_LE(wheel.maxY(), std::min(formBox.maxY(), screen.height()) + 0.5);
        EXPECT_LE(inWindow(form->table).y(), wheel.y());

        // Picking a level moves the keyboard to the description and the wheel away again.
        form->pickerViewDidSelectRowInComponent(*form->privacyPicker, 1, 0);
        EXPECT_TRUE(form->descriptionField->isFirstResponder());
        EXPECT_TRUE(form->isFieldEditing);
        EXPECT_GE(inWindow(form->privacyPicker).y(), formBox.maxY() - 1);
        form->descriptionField->resignFirstResponder();
        form->view()->removeFromSuperview();
        window->setHidden(true);
    }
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
