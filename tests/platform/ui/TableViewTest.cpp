#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// A data source over a list of section sizes that counts the cells it makes.
struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<int> counts{30};
    int made = 0;
    std::vector<IndexPath> displayed, selected, committed;
    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(counts.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int s) override { return counts[static_cast<std::size_t>(s)]; }
    TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "row");
            ++made;
        }
        cell->textLabel()->setText("Row " + std::to_string(ip.row));
        return cell;
    }
    void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath& ip) override {
        displayed.push_back(ip);
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    void tableViewCommitEditingStyleForRowAtIndexPath(TableView& t, TableViewCellEditingStyle,
                                                      const IndexPath& ip) override {
        committed.push_back(ip);
        --counts[static_cast<std::size_t>(ip.section)];
        t.deleteRowsAtIndexPathsWithRowAnimation({ip}, TableViewRowAnimation::Fade);
    }
};

class Table : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().setManualClock(true);
        table->setDataSource(rows);
        table->setDelegate(rows);
    }
    void TearDown() override { Application::sharedApplication().resetForTesting(); }
    std::vector<int> visibleRowNumbers() {
        std::vector<int> out;
        for (auto& ip : table->indexPathsForVisibleRows()) out.push_back(ip.row);
        return out;
    }
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect{0, 0, 320, 220});  // five rows of 44
};

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

}  // namespace

TEST_F(Table, VisibleRowsFollowTheOffsetAndCellsAreReused) {
    EXPECT_EQ(visibleRowNumbers(), range(0, 5));
    EXPECT_EQ(table->contentSize().height, 30 * 44);
    EXPECT_EQ(table->visibleCells().size(), 5u);
    EXPECT_EQ(rows->made, 5);

    struct Case {
        double offset;
        std::vector<int> rows;
    };
    for (const Case& c : {Case{22, range(0, 6)}, Case{44, range(1, 6)}, Case{43.5, range(0, 6)}, Case{1100, range(25, 30)},
                          Case{-50, range(0, 4)}}) {
        table->setContentOffset({0, c.offset});
        EXPECT_EQ(visibleRowNumbers(), c.rows) << "offset " << c.offset;
        auto cells = table->visibleCells();
        EXPECT_EQ(cells.size(), c.rows.size());
        for (int r : c.rows) {
            auto cell = table->cellForRowAtIndexPath({0, r});
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->textLabel()->text(), "Row " + std::to_string(r));
            EXPECT_EQ(cell->frame().y(), r * 44);
        }
    }
    // Scrolling the whole list made no more cells than fit on screen at once, plus one.
    EXPECT_LE(rows->made, 7);
    // Each row coming on screen is announced once: 0-4, 5, 0 again, 25-29, 0-3.
    EXPECT_EQ(rows->displayed.size(), 5u + 1 + 1 + 5 + 4);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 10}));
}

TEST_F(Table, BatchesThatDoNotAddUpAreReportedAndTheTableReloads) {
    table->visibleCells();
    rows->counts = {31};
    // The data source grew by one but the batch inserts two.
    table->beginUpdates();
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}, {0, 1}}, TableViewRowAnimation::Fade);
    EXPECT_FALSE(table->endUpdates());
    EXPECT_NE(table->lastUpdateError().find("invalid number of rows in section 0"), std::string::npos)
        << table->lastUpdateError();
    EXPECT_EQ(table->numberOfRowsInSection(0), 31);  // reloaded from the data source

    struct Case {
        const char* what;
        std::vector<int> counts;
        std::function<bool(TableView&)> batch;
        bool ok;
    };
    std::vector<Case> cases{
        {"insert one that is there", {32}, [](TableView& t) { return t.insertRowsAtIndexPathsWithRowAnimation({{0, 31}}, TableViewRowAnimation::None); }, true},
        {"delete past the end", {31}, [](TableView& t) { return t.deleteRowsAtIndexPathsWithRowAnimation({{0, 40}}, TableViewRowAnimation::None); }, false},
        {"delete without the count going down", {32}, [](TableView& t) { return t.deleteRowsAtIndexPathsWithRowAnimation({{0, 3}}, TableViewRowAnimation::None); }, false},
        {"insert a section", {32, 2}, [](TableView& t) { return t.insertSectionsWithRowAnimation({1}, TableViewRowAnimation::None); }, true},
        {"sections that do not add up", {32, 2, 1}, [](TableView& t) { return t.reloadSectionsWithRowAnimation({1}, TableViewRowAnimation::None); }, false},
        {"reload a section with a new count", {32, 5, 1}, [](TableView& t) { return t.reloadSectionsWithRowAnimation({1}, TableViewRowAnimation::None); }, true},
        {"delete a section and a row elsewhere", {31, 1}, [](TableView& t) {
             t.beginUpdates();
             t.deleteSectionsWithRowAnimation({1}, TableViewRowAnimation::None);
             t.deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, TableViewRowAnimation::None);
             return t.endUpdates();
         }, true},
    };
    // Each case starts from the state the one before left (the reload after a refusal).
    for (auto& c : cases) {
        rows->counts = c.counts;
        EXPECT_EQ(c.batch(*table), c.ok) << c.what << ": " << table->lastUpdateError();
        EXPECT_EQ(table->numberOfSections(), static_cast<int>(c.counts.size())) << c.what;
    }
    EXPECT_FALSE(table->endUpdates());  // no batch open
}

TEST_F(Table, RowsThatStayKeepTheirCellsAndSelectionAcrossABatch) {
    table->visibleCells();
    table->tapRowAtIndexPath({0, 2});
    auto cell2 = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell2 && cell2->isSelected());
    rows->counts = {30};
    table->beginUpdates();
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}}, TableViewRowAnimation::Top);
    table->deleteRowsAtIndexPathsWithRowAnimation({{0, 4}}, TableViewRowAnimation::Top);
    ASSERT_TRUE(table->endUpdates());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), cell2);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "Row 0");
}

TEST_F(Table, SelectionByTapSingleAndMultiple) {
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 220});
    window->addSubview(table);
    window->makeKeyAndVisible();
    window->tap({100, 50});
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 1}}));
    core::RunLoop::main().advance(1);
    window->tap({100, 140});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));

    table->setAllowsMultipleSelection(true);
    core::RunLoop::main().advance(1);
    window->tap({100, 10});
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}, {0, 3}}));
    core::RunLoop::main().advance(1);
    window->tap({100, 10});  // again: off
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 3}}));
}

TEST_F(Table, SwipeShowsDeleteAndItsTapCommitsTheDeletion) {
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 220});
    window->addSubview(table);
    window->makeKeyAndVisible();
    table->layoutIfNeeded();
    auto& loop = core::RunLoop::main();
    window->touchDown(0, {250, 60});
    loop.advance(0.05);
    window->touchMove(0, {200, 61});
    loop.advance(0.05);
    window->touchMove(0, {150, 62});
    window->touchUp(0, {150, 62});
    ASSERT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{0, 1}));
    EXPECT_TRUE(rows->selected.empty());
    auto button = table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton();
    ASSERT_TRUE(button);
    loop.advance(1);
    window->tap(button->convertPointToView({button->bounds().midX(), button->bounds().midY()}, nullptr));
    EXPECT_EQ(rows->committed, (std::vector<IndexPath>{{0, 1}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 29);
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
}

// While editing, a row shows the control its editing style asks for; a table that selects
// several rows while editing shows selection marks instead, ticked as rows are tapped, and
// never offers a delete button.
TEST_F(Table, EditingRowsShowTheControlOfTheirStyleOrSelectionMarks) {
    struct Styled : Rows {
        TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete;
        TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView&, const IndexPath& ip) override {
            return ip.row == 0 ? TableViewCellEditingStyle::None : style;
        }
        std::vector<TableViewCellEditingStyle> styles;
        void tableViewCommitEditingStyleForRowAtIndexPath(TableView&, TableViewCellEditingStyle s, const IndexPath&) override {
            styles.push_back(s);
        }
    };
    auto styled = std::make_shared<Styled>();
    table->setDataSource(styled);
    table->setDelegate(styled);
    auto window = std::make_shared<Window>(Rect{0, 0, 320, 220});
    window->addSubview(table);
    window->makeKeyAndVisible();
    auto& loop = core::RunLoop::main();
    auto control = [&](int row) { return table->cellForRowAtIndexPath({0, row})->editingControl(); };
    auto tapControl = [&](int row) {
        auto c = control(row);
        loop.advance(1);
        window->tap(c->convertPointToView({c->bounds().midX(), c->bounds().midY()}, nullptr));
    };

    table->setEditing(true);
    table->layoutIfNeeded();
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isEditing());
    ASSERT_TRUE(control(1));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->editingControlKind(), TableViewCellEditingControl::Delete);
    tapControl(1);
    EXPECT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{0, 1}));

    table->setEditing(false);
    styled->style = TableViewCellEditingStyle::Insert;
    table->setEditing(true);
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->editingControlKind(), TableViewCellEditingControl::Insert);
    tapControl(2);
    EXPECT_EQ(styled->styles, (std::vector<TableViewCellEditingStyle>{TableViewCellEditingStyle::Insert}));
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());

    table->setEditing(false);
    table->setAllowsSelectionDuringEditing(true);
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setEditing(true);
    table->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath({0, 2});
    EXPECT_EQ(cell->editingControlKind(), TableViewCellEditingControl::SelectionMark);
    // The tick is drawn, not set as a text the fonts may lack: white strokes inside the mark.
    auto whitePixels = [&](int row) {
        table->layoutIfNeeded();
        const gfx::Image image = snapshotImage(*control(row), 2);
        int white = 0;
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x)
                if (const gfx::Color p = image.pixel(x, y); p.a > 0.9 && p.r > 0.9 && p.g > 0.9 && p.b > 0.9) ++white;
        return white;
    };
    EXPECT_EQ(control(2)->titleForState(ControlStateNormal), "");
    EXPECT_EQ(whitePixels(2), 0);
    tapControl(2);  // the mark leaves the finger to the row, which is selected
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(control(2)->titleForState(ControlStateNormal), "");
    EXPECT_GT(whitePixels(2), 20);
    tapControl(2);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_EQ(whitePixels(2), 0);
    EXPECT_EQ(styled->styles.size(), 1u);
}

TEST_F(Table, ScrollToRowPlacesItAndRejectsRowsThatDoNotExist) {
    struct Case {
        TableViewScrollPosition position;
        double offset;
    };
    for (auto [position, offset] : {Case{TableViewScrollPosition::Top, 440}, Case{TableViewScrollPosition::Middle, 352},
                                    Case{TableViewScrollPosition::Bottom, 264}}) {
        ASSERT_TRUE(table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 10}, position, false));
        EXPECT_EQ(table->contentOffset().y, offset);
    }
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 29}, TableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 30 * 44 - 220);  // no further than the end
    EXPECT_FALSE(table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 30}, TableViewScrollPosition::Top, false));
    EXPECT_FALSE(table->scrollToRowAtIndexPathAtScrollPositionAnimated({1, 0}, TableViewScrollPosition::Top, false));
}

namespace {

// Rows of uneven heights, each filled with a colour that names its index.
struct PaintedRows : TableViewDataSource, TableViewDelegate {
    static constexpr int kRows = 200;
    static double heightOf(int row) { return 20 + (row * 37) % 61; }
    static gfx::Color colourOf(int row) { return gfx::Color::rgb255(row, 255 - row, (row * 7) % 256); }
    static int rowOfColour(const gfx::Color& c) { return static_cast<int>(std::lround(c.r * 255)); }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return kRows; }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& ip) override { return heightOf(ip.row); }
    TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("painted");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "painted");
            cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        }
        cell->setBackgroundColor(colourOf(ip.row));
        cell->contentView()->setBackgroundColor(colourOf(ip.row));
        cell->setTransform(AffineTransform::rotation(std::numbers::pi));
        return cell;
    }
};

}  // namespace

// The chat history is a table turned by pi whose frame is set after the turn: it must take
// the frame's size, and every row must then be drawn where its place in the content puts it,
// upside down from the table's own order, at every offset on the way up and back down.
TEST(TurnedTable, EveryRowIsDrawnAtItsPlaceScrollingBothWays) {
    core::RunLoop::main().setManualClock(true);
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    root->setBackgroundColor(gfx::Color::white());
    auto rows = std::make_shared<PaintedRows>();
    auto table = std::make_shared<TableView>(Rect{0, 0, 100, 100});
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->setTransform(AffineTransform::rotation(std::numbers::pi));
    table->setFrame({0, 30, 320, 400});
    root->addSubview(table);
    ASSERT_EQ(table->bounds().size, (Size{320, 400}));
    Rect frame = table->frame();
    EXPECT_NEAR(frame.y(), 30, 1e-9);
    EXPECT_NEAR(frame.height(), 400, 1e-9);

    double total = 0;
    for (int r = 0; r < PaintedRows::kRows; ++r) total += PaintedRows::heightOf(r);
    std::vector<double> offsets;
    for (double y = 0; y <= total - 400; y += 173) offsets.push_back(y);
    offsets.push_back(total - 400);
    for (double y = total - 400; y >= 0; y -= 211) offsets.push_back(y);
    offsets.push_back(0);

    std::set<int> seen;
    for (double offset : offsets) {
        table->setContentOffset({0, offset});
        root->layoutIfNeeded();
        gfx::Context context({320, 480});
        root->renderInContext(context);
        gfx::Image shot = context.makeImage();
        for (const IndexPath& ip : table->indexPathsForVisibleRows()) {
            Rect r = table->rectForRowAtIndexPath(ip);
            // Content y runs upwards on screen from the table's bottom edge.
            double top = std::max(r.y(), offset), bottom = std::min(r.maxY(), offset + 400);
            if (bottom - top < 3) continue;
            double screenY = 30 + 400 - ((top + bottom) / 2 - offset);
            gfx::Color c = shot.pixel(160, static_cast<int>(screenY));
            EXPECT_EQ(PaintedRows::rowOfColour(c), ip.row) << "offset " << offset << " screen y " << screenY;
            seen.insert(ip.row);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(PaintedRows::kRows));
    Application::sharedApplication().resetForTesting();
}

// A grouped table's footer text wraps over as many lines as its width needs, and the rows
// below it start after the whole of it; a short footer keeps the table's footer height.
TEST(GroupedTable, AFooterTextWrapsAndPushesTheNextSectionDown) {
    struct Footed : Rows {
        std::string tableViewTitleForFooterInSection(TableView&, int s) override {
            return s == 0 ? "Short" : "A footer long enough to need several lines at this width, as settings explain";
        }
    };
    auto rows = std::make_shared<Footed>();
    rows->counts = {1, 1, 1};
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 600}, TableViewStyle::Grouped);
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->layoutIfNeeded();
    const Rect shortFooter = table->rectForFooterInSection(0), longFooter = table->rectForFooterInSection(1);
    EXPECT_EQ(shortFooter.height(), table->sectionFooterHeight());
    EXPECT_GT(longFooter.height(), 2 * gfx::Font::boldSystemFont(15).lineHeight());
    EXPECT_GE(table->rectForRowAtIndexPath({2, 0}).y(), longFooter.maxY());
    Application::sharedApplication().resetForTesting();
}
