#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Window.h"
#include "views/TabletDeleteMenu.h"

namespace {

using State = ui::GestureRecognizer::State;

// A list screen with three rows of 50 pt, of which the second may not be deleted.
class Screen : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    TabletDeleteMenu menu;
    std::vector<int> rows{0, 1, 2};
    std::vector<int> committed;

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override {
        menu.cancelEditing();
        return static_cast<int>(rows.size());
    }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
            menu.attachToCell(*cell);
        }
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override { return rows[ip.row] != 1; }
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath& ip) override {
        committed.push_back(rows[ip.row]);
    }
};

class DeleteMenu : public ::testing::Test {
protected:
    void SetUp() override {
        core::Device::configure(core::DeviceProfile::tablet());
        loop.setManualClock(true);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 768, 1024});
        window->makeKeyAndVisible();
        table = std::make_shared<ui::TableView>(ui::Rect{0, 100, 400, 500});
        window->addSubview(table);
        table->setDataSource(screen);
        table->setDelegate(screen);
        table->layoutIfNeeded();
    }
    void TearDown() override {
        ui::MenuController::sharedMenuController().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
        ui::Application::sharedApplication().resetForTesting();
    }
    // Presses on the row (window coordinates inside the table at y 100) until the press begins.
    void longPress(int row, double x = 30) {
        window->touchDown(1, {x, 100 + row * 50.0 + 20});
        loop.advance(0.6);
    }
    void lift() { window->touchUp(1, {30, 0}); }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

}  // namespace

TEST_F(DeleteMenu, LongPressOnADeletableRowOffersDeleteAtTheTouch) {
    longPress(2, 40);
    auto& menu = ui::MenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.menuItems().size(), 1u);
    EXPECT_EQ(menu.menuItems()[0].title, "Delete");
    EXPECT_EQ(screen->menu.selectedRow, (ui::IndexPath{0, 2}));
    // (touch x + cell x − 5, touch y + cell y − 5) in the table, shown in window coordinates.
    EXPECT_EQ(menu.menuFrameTarget(), (ui::Rect{35, 100 + 100 + 20 - 5, 10, 10}));
    lift();

    EXPECT_TRUE(menu.performItemAtIndex(0));
    EXPECT_EQ(screen->committed, std::vector<int>{2});
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(screen->menu.selectedRow);
}

TEST_F(DeleteMenu, RowThatMayNotBeDeletedIsRememberedWithoutAMenuUntilTheNextReload) {
    longPress(1);
    lift();
    EXPECT_FALSE(ui::MenuController::sharedMenuController().isMenuVisible());
    EXPECT_EQ(screen->menu.selectedRow, (ui::IndexPath{0, 1}));
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_FALSE(screen->menu.selectedRow);
}

TEST_F(DeleteMenu, OnlyTheFirstBeganOfAPressCountsAndAReloadCutsOffAStaleDelete) {
    longPress(0);
    window->touchMove(1, {300, 400});  // changed: the row under the finger no longer matters
    lift();
    EXPECT_EQ(screen->menu.selectedRow, (ui::IndexPath{0, 0}));

    auto& menu = ui::MenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    screen->rows = {1, 2};
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(menu.performItemAtIndex(0));
    screen->menu.deleteRow();
    EXPECT_TRUE(screen->committed.empty());
}

TEST_F(DeleteMenu, PhoneCellsGetNoLongPress) {
    core::Device::configure(core::DeviceProfile::phone());
    ui::TableViewCell cell;
    screen->menu.attachToCell(cell);
    EXPECT_TRUE(cell.contentView()->gestureRecognizers().empty());
}
