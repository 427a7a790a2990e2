#include <gtest/gtest.h>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerTestSupport.h"
#include "tests/support/SnapshotReference.h"

using namespace ui;

namespace {

class NumberedList : public ViewController, public TableViewDataSource {
public:
    void loadView() override {
        table = std::make_shared<TableView>(Rect{0, 0, 320, 436});
        table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        setView(table);
    }
    void viewDidLoad() override {
        table->setDataSource(std::static_pointer_cast<NumberedList>(self()));
    }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return 30; }
    TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("n");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "n");
        cell->textLabel()->setText("Row " + std::to_string(ip.row));
        cell->detailTextLabel()->setText(ip.row % 2 ? "odd" : "even");
        cell->setAccessoryType(ip.row == 12 ? TableViewCellAccessoryType::Checkmark
                                            : TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
    std::shared_ptr<TableView> table;
};

using ControllerSnapshot = testsupport::ControllerTest;

}  // namespace

TEST_F(ControllerSnapshot, NavigationControllerWithATableScrolledToRowTen) {
    auto list = std::make_shared<NumberedList>();
    list->setTitle("Numbers");
    list->navigationItem()->setRightBarButtonItem(
        std::make_shared<BarButtonItem>("Edit", BarButtonItemStyle::Bordered, nullptr));
    auto nav = NavigationController::initWithRootViewController(list);
    auto window = std::make_shared<Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ASSERT_TRUE(list->table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 10}, TableViewScrollPosition::Top, false));
    list->table->selectRowAtIndexPathAnimatedScrollPosition({0, 11}, false, TableViewScrollPosition::None);
    auto rows = list->table->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (IndexPath{0, 10}));
    testsupport::expectMatchesReference(snapshotImage(*window, 1), "tests/platform/ui/data/navigation-table.png");
}
