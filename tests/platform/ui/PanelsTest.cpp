#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <zlib.h>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/platform/core/LogCapture.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchDisplayController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ui;
using testsupport::Journal;

namespace {
using Panels = testsupport::ControllerTest;
}  // namespace

TEST_F(Panels, ScrollViewDragAndFlingReportEachStep) {
    struct Steps : ScrollViewDelegate {
        std::vector<std::string> calls;
        void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("beginDrag"); }
        void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool d) override {
            calls.push_back(d ? "endDrag decelerate" : "endDrag");
        }
        void scrollViewWillBeginDecelerating(ScrollView&) override { calls.push_back("beginDecel"); }
        void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("endDecel"); }
    };
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 400});
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
    auto steps = std::make_shared<Steps>();
    scroll->setDelegate(steps);
    scroll->setContentSize({320, 2000});
    window->addSubview(scroll);
    window->makeKeyAndVisible();

    // A slow drag of 100 points up: the content follows and stays.
    window->touchDown(0, {100, 300});
    for (int i = 1; i <= 10; ++i) {
        loop.advance(0.1);
        window->touchMove(0, {100, 300 - 10.0 * i});
    }
    loop.advance(0.5);
    window->touchUp(0, {100, 200});
    EXPECT_NEAR(scroll->contentOffset().y, 100, 10.5);  // less the pan's starting slop
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"beginDrag", "endDrag"}));

    // A quick flick carries on past the finger, settles at once and ends decelerating later.
    steps->calls.clear();
    double before = scroll->contentOffset().y;
    window->touchDown(0, {100, 300});
    loop.advance(0.02);
    window->touchMove(0, {100, 280});
    loop.advance(0.02);
    window->touchMove(0, {100, 240});
    window->touchUp(0, {100, 240});
    EXPECT_GT(scroll->contentOffset().y, before + 60);
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_EQ(steps->calls, (std::vector<std::string>{"beginDrag", "endDrag decelerate", "beginDecel"}));
    loop.advance(ScrollView::kDecelerationDuration + 0.01);
    EXPECT_EQ(steps->calls.back(), "endDecel");
    EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y);

    // Past the top it follows by half while dragging and springs back on release.
    scroll->setContentOffset({0, 0});
    loop.advance(1);
    window->touchDown(0, {100, 100});
    loop.advance(0.3);
    window->touchMove(0, {100, 130});
    loop.advance(0.3);
    window->touchMove(0, {100, 210});
    EXPECT_NEAR(scroll->contentOffset().y, -50, 5.5);
    loop.advance(0.5);
    window->touchUp(0, {100, 210});
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(Panels, PagingSettlesOnPagesAndZoomScalesTheZoomingView) {
    struct Zoom : ScrollViewDelegate {
        std::shared_ptr<View> image = std::make_shared<View>(Rect{0, 0, 200, 100});
        std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return image; }
    };
    auto zoom = std::make_shared<Zoom>();
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 100, 100});
    scroll->setDelegate(zoom);
    scroll->addSubview(zoom->image);
    scroll->setContentSize({200, 100});
    scroll->setMaximumZoomScale(4);
    scroll->zoomToRectAnimated({50, 25, 50, 50}, false);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentSize(), (Size{400, 200}));
    EXPECT_EQ(scroll->contentOffset(), (Point{100, 50}));
    scroll->setZoomScale(10);
    EXPECT_EQ(scroll->zoomScale(), 4);  // held to the maximum
    EXPECT_EQ(zoom->image->frame(), (Rect{0, 0, 800, 400}));

    // Paging: a short quick flick moves one page, never two.
    auto window = std::make_shared<Window>(Rect{0, 0, 100, 100});
    auto pages = std::make_shared<ScrollView>(Rect{0, 0, 100, 100});
    pages->setContentSize({500, 100});
    pages->setPagingEnabled(true);
    window->addSubview(pages);
    window->makeKeyAndVisible();
    for (double expected : {100, 200}) {
        window->touchDown(0, {90, 50});
        loop.advance(0.02);
        window->touchMove(0, {70, 50});
        loop.advance(0.02);
        window->touchMove(0, {10, 50});
        window->touchUp(0, {10, 50});
        EXPECT_EQ(pages->contentOffset().x, expected);
        loop.advance(1);
    }
}

TEST_F(Panels, ScrollViewInsetMovesContentOnlyPastAnEdgeThatShrank) {
    struct Case {
        const char* what;
        double contentHeight;
        EdgeInsets before;
        double offset;
        EdgeInsets after;
        double expected;
    };
    const Case cases[] = {
        {"room above a short list's first row", 100, {0, 0, 0, 0}, 0, {44, 0, 0, 0}, 0},
        {"room above a long list scrolled part-way", 1000, {0, 0, 0, 0}, 100, {44, 0, 0, 0}, 100},
        {"a reload header closing", 1000, {60, 0, 0, 0}, -60, {0, 0, 0, 0}, 0},
        {"a list held open past its end closing", 1000, {0, 0, 60, 0}, 660, {0, 0, 0, 0}, 600},
        {"room below a list at its end", 1000, {0, 0, 0, 0}, 600, {0, 0, 216, 0}, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
        scroll->setContentSize({320, c.contentHeight});
        scroll->setContentInset(c.before);
        scroll->setContentOffset({0, c.offset});
        scroll->setContentInset(c.after);
        EXPECT_EQ(scroll->contentOffset().y, c.expected);
    }
}

TEST_F(Panels, MenuItemsRunOnceAndHideTheMenu) {
    auto& menu = MenuController::sharedMenuController();
    int copied = 0;
    std::vector<std::string> names;
    core::NotificationCenter::defaultCenter().addObserver(this, kMenuControllerWillHideMenuNotification,
                                                         [&](const core::Notification& n) { names.push_back(n.name); });
    menu.setMenuItems({{"Copy", [&] { ++copied; }}, {"Forward", nullptr}});
    auto view = std::make_shared<View>(Rect{10, 20, 100, 40});
    menu.setTargetRectInView({0, 0, 100, 40}, view);
    menu.setMenuVisibleAnimated(true, true);
    EXPECT_TRUE(menu.isMenuVisible());
    EXPECT_TRUE(menu.performItemAtIndex(0));
    EXPECT_FALSE(menu.performItemAtIndex(0));
    EXPECT_EQ(copied, 1);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(names.size(), 1u);
    core::NotificationCenter::defaultCenter().removeObserver(this);
    menu.resetForTesting();
}

TEST_F(Panels, PopoverAsksBeforeATapOutsideDismissesIt) {
    struct Guard : PopoverControllerDelegate {
        bool allow = false;
        int dismissed = 0;
        bool popoverControllerShouldDismissPopover(PopoverController&) override { return allow; }
        void popoverControllerDidDismissPopover(PopoverController&) override { ++dismissed; }
    };
    core::Device::configure(core::DeviceProfile::tablet());
    auto content = make("content");
    content->setContentSizeForViewInPopover({320, 200});
    auto popover = std::make_shared<PopoverController>(content);
    auto guard = std::make_shared<Guard>();
    popover->setDelegate(guard);
    auto host = std::make_shared<Window>();
    auto anchor = std::make_shared<View>(Rect{300, 100, 40, 40});
    host->addSubview(anchor);
    popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(anchor->bounds(), anchor,
                                                                          PopoverArrowDirectionAny, true);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverFrame().y(), 153);  // under the anchor, past the arrow
    EXPECT_EQ(take(), (Journal{"content.load", "content.willAppear", "content.didAppear"}));

    auto front = Application::sharedApplication().windows();
    ASSERT_GE(front.size(), 2u);
    front[front.size() - 2]->tap({10, 900});  // the backdrop behind the panel
    EXPECT_TRUE(popover->isPopoverVisible());
    guard->allow = true;
    loop.advance(1);
    front[front.size() - 2]->tap({10, 900});
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(guard->dismissed, 1);
    EXPECT_EQ(take(), (Journal{"content.willDisappear", "content.didDisappear"}));

    popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(anchor->bounds(), anchor,
                                                                          PopoverArrowDirectionAny, false);
    popover->dismissPopoverAnimated(false);  // from code: the delegate is not told
    EXPECT_EQ(guard->dismissed, 1);
}

TEST_F(Panels, SearchDisplayShowsResultsWhileThereIsText) {
    struct Results : TableViewDataSource, SearchDisplayDelegate {
        std::vector<std::string> searched;
        int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(searched.size()); }
        TableViewCellPtr tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return std::make_shared<TableViewCell>();
        }
        bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController&,
                                                                     const std::string& s) override {
            searched.push_back(s);
            return true;
        }
    };
    auto contents = make("contents");
    auto bar = std::make_shared<SearchBar>();
    contents->view()->addSubview(bar);
    auto sdc = SearchDisplayController::initWithSearchBarContentsController(bar, contents);
    auto results = std::make_shared<Results>();
    sdc->setDelegate(results);
    sdc->setSearchResultsDataSource(results);

    ASSERT_TRUE(bar->textField()->becomeFirstResponder());
    EXPECT_TRUE(sdc->isActive());
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_FALSE(sdc->isShowingResults());
    bar->textField()->insertText("a");
    bar->textField()->insertText("n");
    EXPECT_EQ(results->searched, (std::vector<std::string>{"a", "an"}));
    EXPECT_TRUE(sdc->isShowingResults());
    EXPECT_EQ(sdc->searchResultsTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(sdc->searchResultsTableView()->frame().y(), SearchBar::kHeight);

    bar->clickCancelButton();
    EXPECT_FALSE(sdc->isActive());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(sdc->isShowingResults());
    EXPECT_FALSE(bar->textField()->isFirstResponder());
}

TEST_F(Panels, PickerTurnsToATappedRow) {
    struct Days : PickerViewDataSource, PickerViewDelegate {
        std::vector<std::pair<int, int>> picked;
        int numberOfComponentsInPickerView(PickerView&) override { return 2; }
        int pickerViewNumberOfRowsInComponent(PickerView&, int c) override { return c == 0 ? 31 : 12; }
        void pickerViewDidSelectRowInComponent(PickerView&, int row, int c) override { picked.push_back({row, c}); }
    };
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 216});
    auto picker = std::make_shared<PickerView>();
    auto days = std::make_shared<Days>();
    picker->setDataSource(days);
    picker->setDelegate(days);
    window->addSubview(picker);
    window->makeKeyAndVisible();
    picker->selectRowInComponentAnimated(5, 1, false);
    picker->selectRowInComponentAnimated(40, 0, false);  // no such row: ignored
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    window->tap({80, 108 + 88});  // two rows under the chosen one in the first column
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(days->picked, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(picker->selectedRowInComponent(1), 5);
}

TEST_F(Panels, ImagePickerHandsOverTheNamedFile) {
    struct Sink : ImagePickerControllerDelegate {
        std::vector<ImagePickerMediaInfo> picked;
        int cancelled = 0;
        void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController&,
                                                                const ImagePickerMediaInfo& info) override {
            picked.push_back(info);
        }
        void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancelled; }
    };
    testsupport::TempDir dir;
    std::string png = (dir.path() / "photo.png").string();
    ASSERT_TRUE(gfx::Image::blank({8, 6}).writePNG(png));
    std::string broken = (dir.path() / "broken.jpg").string();
    std::ofstream(broken) << "not a picture";
    std::string movie = (dir.path() / "clip.mov").string();
    std::ofstream(movie) << "movie";

    auto picker = std::make_shared<ImagePickerController>();
    auto sink = std::make_shared<Sink>();
    picker->setDelegate(sink);
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType::PhotoLibrary));
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType::Camera));

    std::string error;
    ASSERT_TRUE(picker->pickFile(png, &error)) << error;
    ASSERT_EQ(sink->picked.size(), 1u);
    EXPECT_EQ(sink->picked[0].mediaType, kMediaTypeImage);
    EXPECT_EQ(sink->picked[0].originalImage.size(), (Size{8, 6}));
    for (const std::string& bad : {broken, (dir.path() / "missing.png").string(), movie}) {
        EXPECT_FALSE(picker->pickFile(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    picker->setMediaTypes({kMediaTypeImage, kMediaTypeMovie});
    ASSERT_TRUE(picker->pickFile(movie));
    EXPECT_EQ(sink->picked.back().mediaURL, "file://" + movie);
    picker->cancel();
    EXPECT_EQ(sink->picked.size(), 2u);
    EXPECT_EQ(sink->cancelled, 1);
}

namespace {

// A small file that decodes to far more than any picture may be: a PNG of one bit per pixel,
// every row blank, whose side the header gives as `side`.
void writePngBomb(const std::string& path, std::uint32_t side) {
    auto be32 = [](std::string& out, std::uint32_t v) {
        for (int shift : {24, 16, 8, 0}) out += static_cast<char>((v >> shift) & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be32(out, static_cast<std::uint32_t>(data.size()));
        const std::string typed = type + data;
        out += typed;
        be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
    };
    std::string header;
    be32(header, side);
    be32(header, side);
    header += std::string{1, 0, 0, 0, 0};  // one bit, grey, deflate, no filter, not interlaced
    const std::string row((side + 7) / 8 + 1, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    std::string compressed;
    std::vector<unsigned char> out(1 << 16);
    for (std::uint32_t y = 0; y <= side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        z.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, y < side ? Z_NO_FLUSH : Z_FINISH);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// The library's list answers at once with placeholders; thumbnails are made off the main thread,
// a JPEG's scaled in its decoder, and a picture past the pixel bound (a PNG bomb) is refused from
// its header and keeps the placeholder.
TEST_F(Panels, ImagePickerMakesThumbnailsAwayFromTheListAndRefusesABomb) {
    testsupport::TempDir dir;
    writePngBomb((dir.path() / "a-bomb.png").string(), 30000);
    ASSERT_LT(std::filesystem::file_size(dir.path() / "a-bomb.png"), 1u << 20);
    gfx::Image photo = gfx::Image::blank({800, 600});
    std::ofstream(dir.path() / "b-photo.jpg", std::ios::binary) << photo.encodeJPEG(0.8);
    ASSERT_TRUE(gfx::Image::blank({8, 6}).writePNG((dir.path() / "c-small.png").string()));
    struct RestoreFolder {
        std::string saved = ImagePickerController::libraryFolder();
        ~RestoreFolder() { ImagePickerController::setLibraryFolder(saved); }
    } restore;
    ImagePickerController::setLibraryFolder(dir.str());

    LogCapture log;
    const long before = peakKilobytes();
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto picker = std::make_shared<ImagePickerController>();
    picker->view()->setFrame(window->bounds());
    window->addSubview(picker->view());
    window->makeKeyAndVisible();
    picker->viewWillAppear(false);
    std::shared_ptr<TableView> table;
    for (const auto& v : picker->view()->subviews())
        if (auto t = std::dynamic_pointer_cast<TableView>(v)) table = t;
    ASSERT_TRUE(table);
    table->layoutSubviews();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    const gfx::Image placeholder = gfx::Image::placeholder({56, 56});
    auto thumbAt = [&](int row) {
        auto cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(row, 0));
        return cell ? cell->imageView()->image() : gfx::Image();
    };
    // Shown before any picture was decoded.
    EXPECT_EQ(thumbAt(0).differenceFrom(placeholder), 0);
    auto refused = [&] {
        for (const auto& line : log.taken())
            if (line.find("a-bomb.png: PNG of 30000x30000 pixels is out of bounds") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(loop.runUntil([&] { return refused() && thumbAt(1).differenceFrom(placeholder) > 0 && thumbAt(2).differenceFrom(placeholder) > 0; }, 20));
    EXPECT_EQ(thumbAt(0).differenceFrom(placeholder), 0);
    std::printf("peak memory: %ld KB before the picker, %ld KB after its thumbnails\n", before, peakKilobytes());
    EXPECT_LT(peakKilobytes() - before, 200 * 1024);

    // Picked, the bomb is refused with the reason.
    std::string error;
    EXPECT_FALSE(picker->pickFile((dir.path() / "a-bomb.png").string(), &error));
    EXPECT_NE(error.find("out of bounds"), std::string::npos) << error;
}

TEST_F(Panels, MenuDrawsInItsOwnWindowWhereATapRunsAnItemAndAFingerElsewhereHidesIt) {
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    auto under = std::make_shared<Button>();
    under->setFrame({0, 300, 320, 100});
    int underTaps = 0;
    under->addTargetActionForControlEvents([&](Control&, ControlEvents) { ++underTaps; }, ControlEventTouchUpInside);
    window->addSubview(under);
    window->makeKeyAndVisible();
    auto& menu = MenuController::sharedMenuController();
    bool stillVisibleInAction = false;
    menu.setMenuItems({{"Copy", [&] { stillVisibleInAction = menu.isMenuVisible(); }}, {"Select", nullptr}});
    menu.setTargetRectInView({100, 200, 80, 40}, window);
    menu.setMenuVisibleAnimated(true, true);
    auto menuWindow = menu.window();
    ASSERT_TRUE(menuWindow);
    EXPECT_FALSE(menuWindow->isHidden());

    // The item, above the target, takes the tap through the screen's fingers; the action runs
    // before the menu hides.
    std::shared_ptr<View> copy;
    std::function<void(const std::shared_ptr<View>&)> find = [&](const std::shared_ptr<View>& v) {
        if (auto b = std::dynamic_pointer_cast<Button>(v); b && b->titleForState(ControlStateNormal) == "Copy") copy = b;
        for (auto& s : v->subviews()) find(s);
    };
    find(menuWindow);
    ASSERT_TRUE(copy);
    const Rect item = copy->convertRectToView(copy->bounds(), nullptr);
    EXPECT_LE(item.maxY(), 200);
    EXPECT_TRUE(screenTouches::tap(0, {item.midX(), item.midY()}));
    EXPECT_TRUE(stillVisibleInAction);
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_TRUE(menuWindow->isHidden());

    // Shown again: a tap elsewhere hides it and still reaches what is under it.
    menu.setMenuVisibleAnimated(true, true);
    EXPECT_TRUE(screenTouches::tap(0, {160, 350}));
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(underTaps, 1);
    menu.resetForTesting();
}

TEST_F(Panels, ADragGoesOnFromAnOffsetTheDelegateSetsDuringIt) {
    // A delegate that holds the content still for the part of the drag below y 200.
    struct Holder : ScrollViewDelegate {
        bool hold = false;
        void scrollViewDidScroll(ScrollView& s) override {
            if (hold && s.contentOffset().y != 50) s.setContentOffset({0, 50});
        }
    };
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 400});
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
    auto holder = std::make_shared<Holder>();
    scroll->setDelegate(holder);
    scroll->setContentSize({320, 2000});
    window->addSubview(scroll);
    window->makeKeyAndVisible();
    window->touchDown(0, {100, 300});
    loop.advance(0.05);
    window->touchMove(0, {100, 280});
    loop.advance(0.05);
    window->touchMove(0, {100, 240});
    const double before = scroll->contentOffset().y;
    holder->hold = true;
    window->touchMove(0, {100, 220});
    EXPECT_EQ(scroll->contentOffset().y, 50);
    holder->hold = false;
    // From the held offset the next 20 points of finger move the content by 20.
    loop.advance(0.05);
    window->touchMove(0, {100, 200});
    EXPECT_EQ(scroll->contentOffset().y, 70);
    EXPECT_GT(before, 0);
    loop.advance(0.5);
    window->touchUp(0, {100, 200});
}
