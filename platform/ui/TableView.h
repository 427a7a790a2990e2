#pragma once
// A scrolling list of rows in sections, asked of a data source (counts, cells, titles) and a
// delegate (heights, header views, selection, editing). Only the rows that the bounds show
// have cells: they come from the data source as the offset moves, and the ones that scroll
// away go back to a pool per reuse identifier.
//
// Inserts, deletes and reloads made between beginUpdates and endUpdates form one batch (a
// single call outside forms its own). When the batch closes the table asks the data source its
// new counts, which must equal the old ones with the batch applied: deletes and reloads name
// rows and sections as they were before, inserts as they are after. A batch that does not add
// up is refused: the call answers false, lastUpdateError() says why, and the table reloads
// everything from the data source so it shows what the data holds.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView&, int section) = 0;
    virtual TableViewCellPtr tableViewCellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual std::string tableViewTitleForHeaderInSection(TableView&, int) { return {}; }
    virtual std::string tableViewTitleForFooterInSection(TableView&, int) { return {}; }
    virtual bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView&, TableViewCellEditingStyle,
                                                              const IndexPath&) {}
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // The defaults give the table's own heights.
    virtual double tableViewHeightForRowAtIndexPath(TableView& t, const IndexPath&);
    virtual double tableViewHeightForHeaderInSection(TableView& t, int section);
    virtual double tableViewHeightForFooterInSection(TableView& t, int section);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath&) {}
    // Answers the row to select instead, or none to select nothing.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, const IndexPath& ip) { return ip; }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual std::optional<IndexPath> tableViewWillDeselectRowAtIndexPath(TableView&, const IndexPath& ip) { return ip; }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) {
        return "Delete";
    }
    virtual void tableViewWillBeginEditingRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void tableViewDidEndEditingRowAtIndexPath(TableView&, const IndexPath&) {}
};

class TableView : public ScrollView, public GestureRecognizerDelegate {
public:
    explicit TableView(const Rect& frame = {0, 0, 320, 416}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> ds) { dataSource_ = std::move(ds); loaded_ = false; setNeedsLayout(); }
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; loaded_ = false; setNeedsLayout(); }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; loaded_ = false; setNeedsLayout(); }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; loaded_ = false; setNeedsLayout(); }
    // What the delegate's default header and footer heights give: the section heights when the
    // section has a title or a view, else nothing (a small gap in grouped tables).
    double defaultHeightForHeaderInSection(int section);
    double defaultHeightForFooterInSection(int section);

    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> v);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> v);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s) { separatorStyle_ = s; refreshCells(); }
    const gfx::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const gfx::Color& c) { separatorColor_ = c; refreshCells(); }

    // --- Data
    // Asks the data source everything again; visible cells go back to the pool.
    void reloadData();
    int numberOfSections();
    int numberOfRowsInSection(int section);
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);

    // --- Geometry (content coordinates)
    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    Rect rectForRowAtIndexPath(const IndexPath& ip);
    std::optional<IndexPath> indexPathForRowAtPoint(Point p);
    std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect);
    // The rows the bounds show at the current offset.
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::vector<TableViewCellPtr> visibleCells();
    // The cell shown for the row, null when the row is not visible.
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& ip);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
    std::shared_ptr<View> headerViewForSection(int section);

    // --- Scrolling. False for a row that does not exist.
    bool scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& ip, TableViewScrollPosition position,
                                                        bool animated);

    // --- Batch updates
    void beginUpdates();
    bool endUpdates();
    bool insertSectionsWithRowAnimation(const std::set<int>& sections, TableViewRowAnimation animation);
    bool deleteSectionsWithRowAnimation(const std::set<int>& sections, TableViewRowAnimation animation);
    bool reloadSectionsWithRowAnimation(const std::set<int>& sections, TableViewRowAnimation animation);
    bool insertRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    bool deleteRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    bool reloadRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& rows, TableViewRowAnimation animation);
    const std::string& lastUpdateError() const { return lastUpdateError_; }

    // --- Selection
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }
    bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
    void setAllowsMultipleSelectionDuringEditing(bool on) { allowsMultipleSelectionDuringEditing_ = on; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }
    // From code: the delegate is not told.
    void selectRowAtIndexPathAnimatedScrollPosition(const IndexPath& ip, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPathAnimated(const IndexPath& ip, bool animated);
    // What a tap on the row does: the delegate is asked and told.
    void tapRowAtIndexPath(const IndexPath& ip);

    // --- Editing
    bool isEditing() const { return editing_; }
    void setEditingAnimated(bool editing, bool animated);
    void setEditing(bool editing) { setEditingAnimated(editing, false); }
    // The row showing its delete button after a swipe or a tap on its editing control.
    std::optional<IndexPath> rowShowingDeleteConfirmation() const { return confirming_; }
    // What a swipe across the row does: shows its delete button when it may be deleted.
    bool swipeToDeleteRowAtIndexPath(const IndexPath& ip);
    void hideDeleteConfirmation();

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&,
                                                                             GestureRecognizer&) override {
        return true;
    }

protected:
    void didMoveToSuperview() override;

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double bottom = 0;
    };
    struct Batch;

    void ensureLoaded();
    void computeGeometry();
    void recycle(const IndexPath& ip, const TableViewCellPtr& cell);
    void recycleAll();
    void configure(TableViewCell& cell, const IndexPath& ip);
    void refreshCells();
    bool validRow(const IndexPath& ip) const;
    bool commit(Batch& batch);
    bool inBatch(const std::function<void(Batch&)>& record);
    void attachDeleteButton(TableViewCell& cell, const IndexPath& ip);
    bool refuse(const std::string& error);
    std::shared_ptr<View> makeHeaderView(int section, bool footer);
    void selectByUser(const IndexPath& ip);
    void deselectByUser(const IndexPath& ip);
    void showDeleteConfirmation(const IndexPath& ip);
    bool multiple() const { return editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_; }

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color separatorColor_ = gfx::Color::gray(0.88);

    bool loaded_ = false;
    std::vector<int> rowCounts_;
    std::vector<Section> sections_;
    std::map<IndexPath, TableViewCellPtr> visible_;
    std::map<int, std::shared_ptr<View>> headers_, footers_;
    std::map<std::string, std::vector<TableViewCellPtr>> pool_;

    int updateDepth_ = 0;
    std::unique_ptr<Batch> batch_;
    std::string lastUpdateError_;

    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool allowsMultipleSelectionDuringEditing_ = false;
    std::set<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    bool editing_ = false;
    std::optional<IndexPath> confirming_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace ui
