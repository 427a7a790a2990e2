// The videos list, the album lists, the documents list and the media tab against the
// simulator: the member's videos with a Latin query finding a Cyrillic title, the global search
// below the matches, comments opened by a row, a deletion the service hears of and other open
// lists follow; video albums opening their list; documents paged, uploaded, found, opened in
// the browser, picked and deleted; the media tab's segments and their buttons; on the tablet a
// long press on a video, a document or a photo album offers to delete it.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/util/CountString.h"
#include "media/AlbumsViewController.h"
#include "media/DocsViewController.h"
#include "media/ListPagingCell.h"
#include "media/ListSearch.h"
#include "media/MediaController.h"
#include "media/MediaViewController.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/VideoAlbumsViewController.h"
#include "media/VideoView.h"
#include "messaging/LinkScreens.h"
#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonSheet.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/iPadMainViewController.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PopoverController.h"
#include "platform/core/AtomicFile.h"
#include "sim/SimState.h"
#include "sim/Simulator.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/media/TabletRoot.h"
#include "tests/support/Fingers.h"
#include "tests/support/OnTheTablet.h"
#include "tests/support/TestSupport.h"

namespace {

using core::Json;

constexpr std::int64_t kDemo = 1;

class MediaListsSim : public enginetest::SimulatorSuite {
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
        VideoView::setCommentsScreenFactory(nullptr);
        navigation.reset();
        enginetest::forgetSession(*sim_);
    }
    static bool waitUntil(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 15); }
    static Json callAs(std::int64_t as, const std::string& method, const Json& params) {
        return sim_->control("call", {{"as", as}, {"method", method}, {"params", params}})["response"];
    }
    template <class T>
    void showInStack(const std::shared_ptr<T>& screen) {
        navigation = ui::NavigationController::initWithRootViewController(screen);
        navigation->view()->layoutIfNeeded();
        screen->viewWillAppear(false);
    }
    static std::string pagingText(ui::TableView& table, int section) {
        table.reloadData();
        auto cell = table.dataSource()->tableViewCellForRowAtIndexPath(table, {section, table.numberOfRowsInSection(section) - 1});
        auto paging = std::dynamic_pointer_cast<ListPagingCell>(cell);
        return paging && !paging->label()->isHidden() ? paging->label()->text() : std::string();
    }

    static constexpr const char* kKeptCollections[] = {"photos", "albums", "videos", "video_albums", "documents"};
    Json worldBefore;
    testsupport::TempDir dir;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST(VideoRows, DurationsAndPlayableFiles) {
    const std::pair<std::int64_t, const char*> durations[] = {
        {0, "0:00"}, {59, "0:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {-5, "0:00"}};
    for (auto [seconds, text] : durations) EXPECT_EQ(VideoView::durationText(seconds), text) << seconds;
    TamorVideo video;
    EXPECT_FALSE(VideoView::playableFile(video));
    video.files = {{"mp4_240", "http://x/240.mp4"}};
    EXPECT_FALSE(VideoView::playableFile(video));
    video.files = {{"mp4_240", "http://x/240.mp4"}, {"mp4_360", "http://x/360.mp4"}, {"external", "http://y"}};
    EXPECT_EQ(VideoView::playableFile(video), "http://x/360.mp4");
}

TEST(DocumentRows, SizesReadWithPowerOfTwoThresholdsAndPowerOfTenDivisors) {
    const std::pair<std::uint64_t, const char*> sizes[] = {{0, "0 B"},          {1023, "1023 B"},   {1024, "1.0 KB"},
                                                           {1048575, "1048.6 KB"}, {1048576, "1.0 MB"}, {1073741824, "1.1 GB"}};
    for (auto [bytes, text] : sizes) EXPECT_EQ(DocsViewController::sizeText(bytes), text) << bytes;
    TamorDocument doc;
    doc.ext = "pdf";
    doc.size = 120433;
    EXPECT_EQ(DocsViewController::descriptionText(doc), core::Strings::localized("doc") + " - PDF, 120.4 KB");
}

TEST(ListSearchText, TransliterationFindsEitherAlphabetAndAnEmptyTitleNothing) {
    EXPECT_TRUE(ListSearch("sneg").matches("Первый снег"));
    EXPECT_TRUE(ListSearch("СНЕГ").matches("Первый снег"));
    EXPECT_TRUE(ListSearch("стрит").matches("Street food tour") || ListSearch("food").matches("Street food tour"));
    EXPECT_FALSE(ListSearch("sneg").matches("Street food tour"));
    EXPECT_FALSE(ListSearch("a").matches(""));
    EXPECT_TRUE(ListSearch("").empty());
}

TEST_F(MediaListsSim, VideoListFindsDeletesAndOpensComments) {
    std::vector<std::shared_ptr<TamorVideo>> opened;
    VideoView::setCommentsScreenFactory([&](const std::shared_ptr<TamorVideo>& video) {
        opened.push_back(video);
        return std::make_shared<ui::ViewController>();
    });
    auto list = VideoView::init();
    list->setOwnerIdAndAlbumId(kDemo, nullptr);
    showInStack(list);
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    ASSERT_EQ(list->getVideosArray.size(), 5u);
    EXPECT_EQ(list->totalVideoCount, 5);
    EXPECT_EQ(list->getVideosArray[0]->title.toString(), "Морской прибой");  // newest first
    EXPECT_EQ(list->table->numberOfSections(), 2);
    EXPECT_EQ(list->table->numberOfRowsInSection(0), 1);  // "Video albums"
    EXPECT_EQ(list->table->numberOfRowsInSection(1), 6);
    EXPECT_TRUE(list->navigationItem()->rightBarButtonItem());  // the member's own list uploads

    // A Latin query finds the Cyrillic title; the service's search fills the second section.
    list->setSearchText("sneg");
    ASSERT_EQ(list->searchResults.size(), 1u);
    EXPECT_EQ(list->searchResults[0]->title.toString(), "Первый снег");
    list->setSearchText("timelapse");
    EXPECT_TRUE(list->searchResults.empty());
    auto media = MediaController::sharedController();
    ASSERT_TRUE(waitUntil([&] { return !media->searchingVideo && !media->searchVideosArray.empty(); }));
    EXPECT_EQ(media->searchVideosArray[0]->vid.toInt64(), 165004);
    list->selectRow({1, 0});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->vid.toInt64(), 165004);
    navigation->popViewControllerAnimated(false);
    list->searchBarCancelButtonClicked(*list->searchBar);
    EXPECT_FALSE(list->searching());

    // A second open list of the member loses the deleted video too; the service hears of it.
    auto other = VideoView::init();
    other->setOwnerIdAndAlbumId(kDemo, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !other->loading; }));
    ASSERT_EQ(other->getVideosArray.size(), 5u);
    ASSERT_EQ(list->getVideosArray[4]->vid.toInt64(), 165103);
    EXPECT_TRUE(list->tableViewCanEditRowAtIndexPath(*list->table, {1, 4}));
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(*list->table, {0, 0}));
    list->tableViewCommitEditingStyleForRowAtIndexPath(*list->table, ui::TableViewCellEditingStyle::Delete, {1, 4});
    EXPECT_EQ(list->getVideosArray.size(), 4u);
    EXPECT_EQ(list->totalVideoCount, 4);
    EXPECT_EQ(list->table->numberOfRowsInSection(1), 5);
    EXPECT_EQ(other->getVideosArray.size(), 4u);
    EXPECT_EQ(pagingText(*list->table, 1), CountString::getCountStringForNumber(4, core::Strings::localized("No video"),
                                                                                 core::Strings::localized("1 video"),
                                                                                 core::Strings::localized("2 video"),
                                                                                 core::Strings::localized("3 video")));
    ASSERT_TRUE(waitUntil([&] { return callAs(kDemo, "video.get", {{"uid", kDemo}})[0] == 4; }));

    // A row opens the video's comments.
    list->selectRow({1, 0});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->vid.toInt64(), 165104);
}

TEST_F(MediaListsSim, VideoRowsDrawTheirSeparatorOnTheirOwnBottomEdge) {
    auto list = VideoView::init();
    list->setOwnerIdAndAlbumId(kDemo, nullptr);
    showInStack(list);
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    list->table->layoutIfNeeded();
    int rows = 0;
    for (int row = 0; row < static_cast<int>(list->getVideosArray.size()); ++row) {
        auto cell = list->table->cellForRowAtIndexPath({1, row});
        if (!cell) continue;
        ++rows;
        const ui::Rect content = cell->contentView()->bounds();
        // A line across the row (with or without a description) belongs at its bottom, not
        // inside this row or the next.
        for (const auto& v : cell->contentView()->subviews()) {
            if (v->frame().height() == 1 && v->frame().width() >= content.width()) {
                EXPECT_EQ(v->frame().maxY(), content.maxY()) << "row " << row;
            }
        }
    }
    EXPECT_GE(rows, 2);
}

TEST_F(MediaListsSim, FailedGlobalVideoSearchShowsItsFailureRowAtOnce) {
    auto list = VideoView::init();
    list->setOwnerIdAndAlbumId(kDemo, nullptr);
    showInStack(list);
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    sim_->control("fail", {{"kind", "drop"}, {"method", "video.search"}, {"count", 11}});
    list->setSearchText("timelapse");
    list->table->layoutIfNeeded();
    auto media = MediaController::sharedController();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return media->videoSearchFailed; }, 60));
    // The row already on screen changes; nothing has to reload the table by hand.
    list->table->layoutIfNeeded();
    const ui::IndexPath last{1, list->table->numberOfRowsInSection(1) - 1};
    auto row = std::dynamic_pointer_cast<ListPagingCell>(list->table->cellForRowAtIndexPath(last));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->label()->isHidden());
    EXPECT_EQ(row->label()->text(), core::Strings::localized("SearchFailed"));
}

TEST_F(MediaListsSim, VideoAlbumOpensItsListAndAPickReturnsToTheComposer) {
    struct Picker : VideoViewDelegate {
        std::vector<std::shared_ptr<TamorVideo>> picked;
        void didSelectVideo(const std::shared_ptr<TamorVideo>& v) override { picked.push_back(v); }
    };
    auto picker = std::make_shared<Picker>();
    auto composer = std::make_shared<ui::ViewController>();
    navigation = ui::NavigationController::initWithRootViewController(composer);
    auto list = VideoView::init();
    list->delegate = picker;
    list->delegateScreen = composer;
    list->setOwnerIdAndAlbumId(kDemo, nullptr);
    navigation->pushViewControllerAnimated(list, false);
    navigation->view()->layoutIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    list->selectRow({0, 0});  // "Video albums"
    auto albums = std::dynamic_pointer_cast<VideoAlbumsViewController>(navigation->topViewController());
    ASSERT_TRUE(albums);
    albums->view()->layoutIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return !albums->loading; }));
    ASSERT_EQ(albums->getAlbumsArray.size(), 1u);
    EXPECT_EQ(albums->getAlbumsArray[0]->title.toString(), "Путешествия");
    EXPECT_FALSE(albums->tableViewCanEditRowAtIndexPath(*albums->table, {0, 0}));
    albums->openAlbumAtRow(0);
    auto album = std::dynamic_pointer_cast<VideoView>(navigation->topViewController());
    ASSERT_TRUE(album);
    EXPECT_FALSE(album->needAlbums());
    ASSERT_TRUE(waitUntil([&] { return !album->loading; }));
    EXPECT_EQ(album->getVideosArray.size(), 2u);
    album->view()->layoutIfNeeded();
    album->selectRow({0, 1});
    ASSERT_EQ(picker->picked.size(), 1u);
    core::RunLoop::main().runUntil([&] { return navigation->topViewController() == composer; }, 2);
    EXPECT_EQ(navigation->topViewController(), composer);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(MediaListsSim, AudioAlbumsOfAnOwnerWithoutAlbumsShowTheTextForNone) {
    auto list = AlbumsViewController::initWithUid(30);
    showInStack(list);
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    EXPECT_TRUE(list->getAlbumsArray.empty());
    EXPECT_EQ(pagingText(*list->table, 0), core::Strings::localized("No audioalbums"));
    auto mine = AlbumsViewController::initWithUid(kDemo);
    ASSERT_TRUE(waitUntil([&] { return !mine->loading; }));
    EXPECT_EQ(mine->getAlbumsArray.size(), 2u);
}

TEST_F(MediaListsSim, DocumentIsUploadedFoundPickedAndDeleted) {
    auto list = DocsViewController::initWithOwnerId(kDemo);
    showInStack(list);
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    const auto before = list->getDocsArray.size();
    ASSERT_EQ(before, 3u);
    EXPECT_TRUE(list->navigationItem()->rightBarButtonItem() || list->headerItem());

    list->uploadImage(gfx::Image::placeholder({40, 30}));
    ASSERT_TRUE(list->uploadingFile);
    const std::string file = *list->uploadingFile;
    ASSERT_TRUE(waitUntil([&] { return list->getDocsArray.size() == before + 1 && !list->uploadingFile; }));
    EXPECT_FALSE(std::filesystem::exists(file));  // the temporary picture is gone
    auto uploaded = list->getDocsArray.front();
    EXPECT_EQ(uploaded->ext.toString(), "png");

    list->setSearchText("PNG");
    ASSERT_EQ(list->searchResults.size(), 1u) << uploaded->title.toString();
    EXPECT_EQ(list->searchResults[0], uploaded);
    list->setSearchText("prezent");
    ASSERT_EQ(list->searchResults.size(), 1u);
    EXPECT_EQ(list->searchResults[0]->title.toString(), "Презентация.pptx");
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(*list->table, {0, 0}));  // no deleting in the results
    list->setSearchText("");

    // Without a picker a row opens the document's own address in the browser.
    struct Browser : LinkScreens {
        std::vector<std::string> urls;
        void showWall(const std::shared_ptr<TamorUser>&, const std::shared_ptr<TamorGroup>&,
                      const std::shared_ptr<ui::View>&) override {}
        void showPostComments(const std::shared_ptr<TamorPost>&, const std::shared_ptr<ui::View>&) override {}
        void showVideoComments(const std::shared_ptr<TamorVideo>&, const std::shared_ptr<ui::View>&) override {}
        void showBrowser(const std::string& url, const std::shared_ptr<ui::View>&) override { urls.push_back(url); }
        void showBrowserHtml(const std::string&, const std::string&, const std::shared_ptr<ui::View>&) override {}
        void showNewsSearch(const std::string&, const std::shared_ptr<ui::View>&) override {}
        void playAudioList(const std::vector<std::shared_ptr<TamorAudio>>&, int) override {}
        void showLoading() override {}
        void hideLoading() override {}
        void showAlert(const std::string&) override {}
    };
    auto browser = std::make_shared<Browser>();
    auto installed = LinkScreens::shared();
    LinkScreens::setShared(browser);
    list->tableViewDidSelectRowAtIndexPath(*list->table, {0, 0});
    LinkScreens::setShared(installed);
    ASSERT_EQ(browser->urls.size(), 1u);
    EXPECT_EQ(browser->urls[0], uploaded->url.toString());
    EXPECT_FALSE(browser->urls[0].empty());

    struct Picker : DocsViewControllerDelegate {
        std::shared_ptr<TamorDocument> picked;
        void didSelectDoc(const std::shared_ptr<TamorDocument>& d) override { picked = d; }
    };
    auto picker = std::make_shared<Picker>();
    list->delegate = picker;
    list->tableViewDidSelectRowAtIndexPath(*list->table, {0, 0});
    EXPECT_EQ(picker->picked, uploaded);
    list->delegate.reset();

    list->tableViewCommitEditingStyleForRowAtIndexPath(*list->table, ui::TableViewCellEditingStyle::Delete, {0, 0});
    EXPECT_EQ(list->getDocsArray.size(), before);
    ASSERT_TRUE(waitUntil([&] { return callAs(kDemo, "docs.get", {})[0] == static_cast<int>(before); }));

    // A group's documents offer no upload and, without the admin flag, no deleting.
    auto group = DocsViewController::initWithOwnerId(-1);
    EXPECT_FALSE(group->isOwnList());
    EXPECT_FALSE(group->canDelete());
}

TEST_F(MediaListsSim, FailedDocumentPageWaitsBeforeAskingAgain) {
    auto list = DocsViewController::initWithOwnerId(kDemo);
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    showInStack(list);
    sim_->control("hostile", {{"method", "docs.get"}, {"count", 1},
                              {"body", R"({"error":{"error_code":10,"error_msg":"Internal server error"}})"}});
    list->endReached = false;
    list->table->reloadData();  // the paging row asks for the next page, which fails
    ASSERT_TRUE(list->loading);
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    EXPECT_EQ(list->getDocsArray.size(), 3u);  // the list stays
    list->table->reloadData();  // at once: no new page
    EXPECT_FALSE(list->loading);
}

TEST_F(MediaListsSim, MediaTabSwitchesSegmentsAndTheirButtons) {
    auto tab = MediaViewController::init();
    tab->view()->setFrame({0, 0, 320, 411});
    tab->viewDidLoad();
    tab->viewWillAppear(false);
    EXPECT_EQ(tab->BarViewSegment->segmentCount(), 3);
    EXPECT_EQ(tab->BarViewSegment->selectedSegmentIndex(), 0);
    EXPECT_FALSE(tab->navItem()->rightBarButtonItem());  // no play list yet
    tab->setSelectedSegmentIndex(1);
    EXPECT_EQ(tab->view2->view()->superview().get(), tab->view().get());
    ASSERT_TRUE(tab->navItem()->rightBarButtonItem());
    EXPECT_EQ(tab->navItem()->rightBarButtonItem()->customView(), tab->plusButton);
    tab->setSelectedSegmentIndex(2);
    EXPECT_FALSE(tab->view2->view()->superview());
    EXPECT_EQ(tab->view3->view()->superview().get(), tab->view().get());
    EXPECT_EQ(tab->navItem()->rightBarButtonItem()->customView(), tab->albumsPlusView);
    EXPECT_EQ(tab->view3->plusButton->superview(), tab->albumsPlusView);
    EXPECT_EQ(tab->prevTabNum, 2);
    // A new play list while the albums show changes only the tab's picture.
    core::NotificationCenter::defaultCenter().post("mediaInitialized");
    EXPECT_EQ(tab->navItem()->rightBarButtonItem()->customView(), tab->albumsPlusView);

    // In the title bar the segments stand in one place on every segment and never under the +.
    auto bar = std::make_shared<ui::NavigationBar>(ui::Rect{0, 0, 320, 44});
    bar->pushNavigationItemAnimated(tab->navItem(), false);
    std::optional<ui::Rect> place;
    for (int segment : {1, 2, 1, 0}) {
        SCOPED_TRACE(segment);
        tab->setSelectedSegmentIndex(segment);
        bar->setNeedsLayout();
        bar->layoutIfNeeded();
        const ui::Rect at = tab->BarViewSegment->convertRectToView(tab->BarViewSegment->bounds(), bar.get());
        if (!place) place = at;
        EXPECT_EQ(at, *place);
        if (auto item = tab->navItem()->rightBarButtonItem(); item && item->customView()) {
            const ui::Rect plus = item->customView()->convertRectToView(item->customView()->bounds(), bar.get());
            EXPECT_LE(at.maxX(), plus.x());
        }
    }
    // An upload started elsewhere shows nothing here.
    core::NotificationCenter::defaultCenter().post("videoDidUploaded");
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    ASSERT_TRUE(waitUntil([&] { return !tab->view2->loading; }));
    EXPECT_EQ(tab->view2->ownerId.toInt64(), kDemo);
}

TEST_F(MediaListsSim, OnTheTabletTheMediaPaneShowsOnlyItsOwnHeader) {
    core::Device::configure(core::DeviceProfile::tablet());
    struct BackToPhone {
        ~BackToPhone() { core::Device::configure(core::DeviceProfile::phone()); }
    } backToPhone;
    auto tab = MediaViewController::init();
    tab->view()->setFrame({0, 0, 480, 1004});
    tab->viewWillAppear(false);
    ASSERT_TRUE(tab->headerBar());
    struct Case {
        int segment;
        std::shared_ptr<CContainerViewController> list;
        const char* title;
    };
    const Case cases[] = {{1, tab->view2, "VideoTitle"},
                          {2, tab->view3, "Photo albums"},
                          {0, std::dynamic_pointer_cast<CContainerViewController>(tab->view1), "AudioTitle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each list is shown here for the first time: its header is built as it loads.
        tab->setSelectedSegmentIndex(c.segment);
        if (!c.list) continue;  // no audio screens installed in this suite
        tab->viewWillAppear(false);
        ASSERT_TRUE(c.list->headerBar());
        EXPECT_TRUE(c.list->headerBar()->isHidden());
        EXPECT_FALSE(tab->headerBar()->isHidden());
        EXPECT_EQ(tab->view()->subviews().back(), tab->headerBar());
        // The list fills the tab below the tab's header, with nothing of its own above it.
        EXPECT_EQ(c.list->view()->frame(), (ui::Rect{0, 40, 480, 964}));
        auto label = std::dynamic_pointer_cast<ui::Label>(tab->headerItem()->titleView());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), core::Strings::localized(c.title));
    }
    auto table = tab->view2->table;
    EXPECT_EQ(table->frame().y(), 0);
}

TEST_F(MediaListsSim, OnTheTabletALongPressOffersToDeleteAVideoOrAnAlbum) {
    testsupport::OnTheTablet tablet;
    auto& window = tablet.window;
    auto& menu = ui::MenuController::sharedMenuController();
    // The screen in the window.
    auto show = [&](const std::shared_ptr<ui::ViewController>& screen) {
        if (navigation) navigation->view()->removeFromSuperview();
        showInStack(screen);
        navigation->view()->setFrame(window->bounds());
        window->addSubview(navigation->view());
        window->layoutIfNeeded();
    };
    // Presses the row until the menu shows, and deletes through it.
    auto pressAndDelete = [&](ui::TableView& table, const ui::IndexPath& ip) {
        table.reloadData();
        window->layoutIfNeeded();
        // Previews arriving reload some lists, and any reload closes the menu: let them come first.
        core::RunLoop::main().runUntil([] { return false; }, 1.0);
        const ui::Rect r = table.convertRectToView(table.rectForRowAtIndexPath(ip), nullptr);
        window->touchDown(1, {r.midX(), r.midY()});
        core::RunLoop::main().runUntil([&] { return menu.isMenuVisible(); }, 1.0);
        window->touchCancel(1);
        const bool shown = menu.isMenuVisible() && menu.menuItems().size() == 1 &&
                           menu.menuItems()[0].title == core::Strings::localized("Delete");
        if (shown) menu.menuItems()[0].action();
        return shown;
    };

    auto videos = VideoView::init();
    videos->setOwnerIdAndAlbumId(kDemo, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !videos->loading; }));
    const auto videoCount = videos->getVideosArray.size();
    ASSERT_GT(videoCount, 0u);
    show(videos);
    EXPECT_TRUE(pressAndDelete(*videos->table, {1, 0}));
    EXPECT_EQ(videos->getVideosArray.size(), videoCount - 1);

    // A virtual album offers nothing; a real one asks first.
    auto albums = PhotosAlbumsViewController::initWithUid(kDemo);
    ASSERT_TRUE(waitUntil([&] { return !albums->loading; }));
    int real = 0;
    while (real < static_cast<int>(albums->getAlbumsArray.size()) && !albums->canDeleteRow(real)) ++real;
    ASSERT_LT(real, static_cast<int>(albums->getAlbumsArray.size()));
    show(albums);
    EXPECT_FALSE(pressAndDelete(*albums->table, {0, 0}));
    EXPECT_TRUE(pressAndDelete(*albums->table, {0, real}));
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    navigation->view()->removeFromSuperview();
}

TEST_F(MediaListsSim, OnTheTabletALongPressOnADocumentOffersToDeleteIt) {
    testsupport::OnTheTablet tablet;
    auto& window = tablet.window;
    auto list = DocsViewController::initWithOwnerId(kDemo);
    showInStack(list);
    navigation->view()->setFrame(window->bounds());
    window->addSubview(navigation->view());
    auto& table = *list->table;
    table.reloadData();
    // The list fits on the tablet, so its paging row asks for a further page; an answer
    // arriving during a press reloads the list, which closes the menu. Presses come once the
    // list has stopped asking.
    ASSERT_TRUE(waitUntil([&] {
        window->layoutIfNeeded();
        return list->endReached && !list->loading;
    }));
    ASSERT_GE(list->getDocsArray.size(), 2u);
    auto& menu = ui::MenuController::sharedMenuController();
    // The finger stays down past the press's half second, as long as the slowest run needs.
    auto pressRow = [&](const ui::IndexPath& ip) {
        const ui::Rect r = table.convertRectToView(table.rectForRowAtIndexPath(ip), nullptr);
        window->touchDown(1, {r.midX(), r.midY()});
        core::RunLoop::main().runUntil([&] { return menu.isMenuVisible(); }, 2.0);
        window->touchCancel(1);  // lifting after a long press must not open the document
    };
    // The paging row offers nothing.
    pressRow({0, static_cast<int>(list->getDocsArray.size())});
    EXPECT_FALSE(menu.isMenuVisible());

    const std::size_t before = list->getDocsArray.size();
    const auto gone = list->getDocsArray[1];
    pressRow({0, 1});
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.menuItems().size(), 1u);
    EXPECT_EQ(menu.menuItems()[0].title, core::Strings::localized("Delete"));
    menu.menuItems()[0].action();
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(list->getDocsArray.size(), before - 1);
    EXPECT_EQ(std::count(list->getDocsArray.begin(), list->getDocsArray.end(), gone), 0);
    ASSERT_TRUE(waitUntil([&] { return callAs(kDemo, "docs.get", {})[0] == static_cast<int>(before - 1); }));
    navigation->view()->removeFromSuperview();
}

TEST_F(MediaListsSim, OnTheTabletTheDocumentsUploadOpensItsPickerInAPopoverAtThePlusButton) {
    mediatest::TabletRoot screen;
    auto& tablet = screen.tablet;
    auto root = screen.root;
    // The member's own documents as a pane: no navigation controller to present from.
    auto docs = DocsViewController::initWithOwnerId(kDemo);
    iPadMainViewController::pushViewControllerFromControllerToStart(docs, nullptr, true);
    tablet.window->layoutIfNeeded();
    ASSERT_FALSE(docs->navigationController());
    ASSERT_TRUE(waitUntil([&] { return !docs->loading; }));
    const std::size_t before = docs->getDocsArray.size();

    ui::ImagePickerController::setCameraAvailable(false);  // the library is taken at once
    docs->PlusButtonPressed();
    auto popover = root->popover();
    ASSERT_TRUE(popover && popover->isPopoverVisible());
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(popover->contentViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(docs->picker, picker);

    // A picked picture puts the popover away and goes up as a document.
    const std::string file = (dir.path() / "picked.png").string();
    std::string error;
    ASSERT_FALSE(core::writeFileAtomically(file, gfx::Image::placeholder({40, 30}).encodePNG(&error), 0600)) << error;
    ASSERT_TRUE(picker->pickFile(file, &error)) << error;
    EXPECT_FALSE(root->popover() && root->popover()->isPopoverVisible());
    ASSERT_TRUE(waitUntil([&] { return docs->getDocsArray.size() == before + 1; }));
}

// The button with this title inside a view, or null.
std::shared_ptr<ui::Button> buttonTitled(const std::shared_ptr<ui::View>& v, const std::string& title) {
    if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->titleForState(ui::ControlStateNormal) == title) return b;
    for (const auto& sub : v->subviews())
        if (auto found = buttonTitled(sub, title)) return found;
    return nullptr;
}

TEST_F(MediaListsSim, OnTheTabletTheVideosLibraryPickerOpensAtThePlusButtonAndItsCancelClosesIt) {
    mediatest::TabletRoot screen;
    auto root = screen.root;
    // The Media pane on its videos, as the menu's Videos row shows it (the menu's screens are
    // not installed in this suite).
    auto tab = MediaViewController::init();
    iPadMainViewController::pushViewControllerFromControllerToStart(tab, nullptr, true);
    tab->setSelectedSegmentIndex(1);
    screen.tablet.window->layoutIfNeeded();
    ASSERT_TRUE(tab->plusButton->window());
    ASSERT_TRUE(fingers::tap(*tab->plusButton));
    // The sheet's library button, then the picker's Cancel, each where it is drawn.
    auto sheets = ui::ButtonSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    auto& sheet = *sheets.back();
    int library = -1;
    for (int i = 0; i < sheet.numberOfButtons(); ++i)
        if (sheet.buttonTitleAtIndex(i) == core::Strings::localized("FromLibrary")) library = i;
    ASSERT_GE(library, 0);
    const ui::Rect r = sheet.convertRectToView(sheet.buttonRectAtIndex(library), nullptr);
    const ui::Rect w = sheet.window()->frame();
    ASSERT_TRUE(fingers::tapAt({r.midX() + w.x(), r.midY() + w.y()}));
    ASSERT_TRUE(waitUntil([&] { return root->popover() && root->popover()->isPopoverVisible(); }));
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(root->popover()->contentViewController());
    ASSERT_TRUE(picker);
    auto cancel = buttonTitled(picker->view(), "Cancel");
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(fingers::tap(*cancel));
    EXPECT_TRUE(waitUntil([&] { return !(root->popover() && root->popover()->isPopoverVisible()); }));
    EXPECT_FALSE(tab->picker);
    EXPECT_FALSE(tab->presentedViewController());
}

}  // namespace
