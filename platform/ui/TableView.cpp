#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {
// Cells kept per reuse identifier beyond the visible ones.
constexpr std::size_t kPoolLimit = 32;
}  // namespace

struct TableView::Batch {
    std::set<int> insertedSections, deletedSections, reloadedSections;
    std::set<IndexPath> insertedRows, deletedRows, reloadedRows;
};

double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& t, const IndexPath&) { return t.rowHeight(); }
double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& t, int section) {
    return t.defaultHeightForHeaderInSection(section);
}
double TableViewDelegate::tableViewHeightForFooterInSection(TableView& t, int section) {
    return t.defaultHeightForFooterInSection(section);
}

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 44),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 44) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Plain ? gfx::Color::white() : gfx::Color::rgb255(215, 218, 224));
}

TableView::~TableView() = default;

void TableView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    if (swipe_) return;
    swipe_ = std::make_shared<SwipeGestureRecognizer>();
    swipe_->direction = SwipeGestureRecognizer::Left | SwipeGestureRecognizer::Right;
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    swipe_->addTarget([weak](GestureRecognizer& g) {
        auto t = weak.lock();
        if (!t || g.state() != GestureRecognizer::State::Ended) return;
        if (auto ip = t->indexPathForRowAtPoint(g.locationInView(t.get()))) t->swipeToDeleteRowAtIndexPath(*ip);
    });
    swipe_->setDelegate(std::static_pointer_cast<GestureRecognizerDelegate>(std::static_pointer_cast<TableView>(shared_from_this())));
    panGestureRecognizer()->setDelegate(swipe_->delegate());
    addGestureRecognizer(swipe_);
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> d) {
    tableDelegate_ = d;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(d.lock()));
    loaded_ = false;
    setNeedsLayout();
}

double TableView::defaultHeightForHeaderInSection(int section) {
    if (headers_.count(section)) return sectionHeaderHeight_;
    return style_ == TableViewStyle::Grouped ? 10 : 0;
}

double TableView::defaultHeightForFooterInSection(int section) {
    // A grouped table's footer text wraps, and its view is as high as its lines need.
    if (auto it = footers_.find(section); it != footers_.end()) return it->second->bounds().height();
    return style_ == TableViewStyle::Grouped ? 10 : 0;
}

void TableView::setTableHeaderView(std::shared_ptr<View> v) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(v);
    if (loaded_) computeGeometry();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> v) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(v);
    if (loaded_) computeGeometry();
    setNeedsLayout();
}

// --- Data

void TableView::ensureLoaded() {
    if (loaded_) return;
    recycleAll();
    loaded_ = true;
    rowCounts_.clear();
    if (auto ds = dataSource()) {
        int n = std::max(0, ds->numberOfSectionsInTableView(*this));
        for (int s = 0; s < n; ++s) rowCounts_.push_back(std::max(0, ds->tableViewNumberOfRowsInSection(*this, s)));
    }
    std::erase_if(selected_, [&](const IndexPath& ip) { return !validRow(ip); });
    if (confirming_ && !validRow(*confirming_)) confirming_.reset();
    computeGeometry();
}

void TableView::reloadData() {
    loaded_ = false;
    selected_.clear();
    confirming_.reset();
    ensureLoaded();
    setNeedsLayout();
}

int TableView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(rowCounts_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(rowCounts_.size())) return 0;
    return rowCounts_[static_cast<std::size_t>(section)];
}

bool TableView::validRow(const IndexPath& ip) const {
    return ip.section >= 0 && ip.section < static_cast<int>(rowCounts_.size()) && ip.row >= 0 &&
           ip.row < rowCounts_[static_cast<std::size_t>(ip.section)];
}

TableViewCellPtr TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = pool_.find(identifier);
    if (it == pool_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->hideDeleteConfirmation();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<View> TableView::makeHeaderView(int section, bool footer) {
    auto d = tableDelegate();
    if (d) {
        auto v = footer ? d->tableViewViewForFooterInSection(*this, section)
                        : d->tableViewViewForHeaderInSection(*this, section);
        if (v) return v;
    }
    auto ds = dataSource();
    if (!ds) return nullptr;
    std::string title = footer ? ds->tableViewTitleForFooterInSection(*this, section)
                               : ds->tableViewTitleForHeaderInSection(*this, section);
    if (title.empty()) return nullptr;
    bool plain = style_ == TableViewStyle::Plain;
    auto v = std::make_shared<View>(Rect{0, 0, bounds().width(), plain ? sectionHeaderHeight_ : sectionFooterHeight_});
    auto label = std::make_shared<Label>(Rect{plain ? 12.0 : 20.0, 0, std::max(0.0, bounds().width() - 32), v->bounds().height()});
    label->setText(title);
    label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (plain) {
        v->setBackgroundColor(gfx::Color::rgb255(144, 159, 171, 0.92));
        label->setFont(gfx::Font::boldSystemFont(18));
        label->setTextColor(gfx::Color::white());
    } else {
        label->setFont(gfx::Font::boldSystemFont(footer ? 15 : 17));
        label->setTextColor(gfx::Color::rgb255(76, 86, 108));
        if (footer) {
            label->setTextAlignment(TextAlignment::Center);
            label->setNumberOfLines(0);
            label->setLineBreakMode(LineBreakMode::WordWrap);
            // Lines as the width allows, with the space of one footer around them.
            const double lines = label->sizeThatFits({label->bounds().width(), 0}).height;
            const double height = std::max(sectionFooterHeight_, std::ceil(lines) + 12);
            v->setFrame({0, 0, v->bounds().width(), height});
            label->setFrame({label->frame().x(), 0, label->bounds().width(), height});
        }
    }
    v->addSubview(label);
    return v;
}

void TableView::computeGeometry() {
    auto d = tableDelegate();
    for (auto& [s, v] : headers_) v->removeFromSuperview();
    for (auto& [s, v] : footers_) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
    sections_.assign(rowCounts_.size(), {});
    double y = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    for (int s = 0; s < static_cast<int>(rowCounts_.size()); ++s) {
        auto& sec = sections_[static_cast<std::size_t>(s)];
        if (auto v = makeHeaderView(s, false)) headers_[s] = v;
        if (auto v = makeHeaderView(s, true)) footers_[s] = v;
        sec.top = y;
        sec.headerHeight = std::max(0.0, d ? d->tableViewHeightForHeaderInSection(*this, s) : defaultHeightForHeaderInSection(s));
        sec.footerHeight = std::max(0.0, d ? d->tableViewHeightForFooterInSection(*this, s) : defaultHeightForFooterInSection(s));
        y += sec.headerHeight;
        int rows = rowCounts_[static_cast<std::size_t>(s)];
        sec.rowTops.reserve(static_cast<std::size_t>(rows));
        sec.rowHeights.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            double h = std::max(0.0, d ? d->tableViewHeightForRowAtIndexPath(*this, {s, r}) : rowHeight_);
            sec.rowTops.push_back(y);
            sec.rowHeights.push_back(h);
            y += h;
        }
        y += sec.footerHeight;
        sec.bottom = y;
    }
    if (tableFooterView_) y += tableFooterView_->frame().height();
    setContentSize({bounds().width(), y});
}

// --- Geometry

Rect TableView::rectForSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.top, bounds().width(), sec.bottom - sec.top};
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.top, bounds().width(), sec.headerHeight};
}

Rect TableView::rectForFooterInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    auto& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sec.bottom - sec.footerHeight, bounds().width(), sec.footerHeight};
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
    ensureLoaded();
    if (!validRow(ip)) return {};
    auto& sec = sections_[static_cast<std::size_t>(ip.section)];
    auto r = static_cast<std::size_t>(ip.row);
    return {0, sec.rowTops[r], bounds().width(), sec.rowHeights[r]};
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) {
    ensureLoaded();
    std::vector<IndexPath> out;
    double top = rect.minY(), bottom = rect.maxY();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        auto& sec = sections_[static_cast<std::size_t>(s)];
        if (sec.bottom <= top || sec.top >= bottom) continue;
        // The first row ending below the top, then on while rows start above the bottom.
        auto first = std::upper_bound(sec.rowTops.begin(), sec.rowTops.end(), top);
        std::size_t r = first == sec.rowTops.begin() ? 0 : static_cast<std::size_t>(first - sec.rowTops.begin()) - 1;
        for (; r < sec.rowTops.size() && sec.rowTops[r] < bottom; ++r)
            if (sec.rowTops[r] + sec.rowHeights[r] > top && sec.rowHeights[r] > 0)
                out.push_back({s, static_cast<int>(r)});
    }
    return out;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
    for (auto& ip : indexPathsForRowsInRect({p.x, p.y, 1, 1}))
        if (rectForRowAtIndexPath(ip).contains(p)) return ip;
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() { return indexPathsForRowsInRect(bounds()); }

std::vector<TableViewCellPtr> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<TableViewCellPtr> out;
    for (auto& [ip, cell] : visible_) out.push_back(cell);
    return out;
}

TableViewCellPtr TableView::cellForRowAtIndexPath(const IndexPath& ip) {
    layoutIfNeeded();
    auto it = visible_.find(ip);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) {
    for (auto& [ip, c] : visible_)
        if (c.get() == cell) return ip;
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    ensureLoaded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

// --- Cells on screen

void TableView::configure(TableViewCell& cell, const IndexPath& ip) {
    cell.setSelected(selected_.count(ip) > 0);
    cell.setHighlighted(highlighted_ == ip);
    bool editable = false;
    TableViewCellEditingStyle editingStyle = TableViewCellEditingStyle::None;
    if (editing_) {
        auto ds = dataSource();
        auto d = tableDelegate();
        editingStyle = d ? d->tableViewEditingStyleForRowAtIndexPath(*this, ip) : TableViewCellEditingStyle::Delete;
        editable = ds && ds->tableViewCanEditRowAtIndexPath(*this, ip) && editingStyle != TableViewCellEditingStyle::None;
    }
    // A table that selects several rows while editing marks its rows for selection instead of
    // offering to delete or insert them one by one.
    if (editable && allowsMultipleSelectionDuringEditing_)
        cell.setEditingControlKind(TableViewCellEditingControl::SelectionMark);
    else if (editable)
        cell.setEditingControlKind(editingStyle == TableViewCellEditingStyle::Insert ? TableViewCellEditingControl::Insert
                                                                                     : TableViewCellEditingControl::Delete);
    cell.setEditingAnimated(editable, false);
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    const TableViewCell* raw = &cell;
    cell.setEditingControlHandler([weak, raw] {
        auto t = weak.lock();
        auto ip = t ? t->indexPathForCell(raw) : std::nullopt;
        if (!ip) return;
        if (raw->editingControlKind() == TableViewCellEditingControl::Insert) {
            if (auto ds = t->dataSource())
                ds->tableViewCommitEditingStyleForRowAtIndexPath(*t, TableViewCellEditingStyle::Insert, *ip);
            return;
        }
        t->showDeleteConfirmation(*ip);
    });
    bool lines = style_ == TableViewStyle::Plain && separatorStyle_ != TableViewCellSeparatorStyle::None;
    cell.setSeparatorColor(lines ? std::optional<gfx::Color>(separatorColor_) : std::nullopt);
    if (confirming_ == ip && !cell.showingDeleteConfirmation()) attachDeleteButton(cell, ip);
}

void TableView::refreshCells() {
    for (auto& [ip, cell] : visible_) configure(*cell, ip);
}

void TableView::recycle(const IndexPath& ip, const TableViewCellPtr& cell) {
    if (auto d = tableDelegate()) d->tableViewDidEndDisplayingCellForRowAtIndexPath(*this, *cell, ip);
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    cell->setSelected(false);
    cell->hideDeleteConfirmation();
    auto& pool = pool_[cell->reuseIdentifier()];
    if (!cell->reuseIdentifier().empty() && pool.size() < kPoolLimit) pool.push_back(cell);
}

void TableView::recycleAll() {
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [ip, cell] : cells) recycle(ip, cell);
}

void TableView::layoutSubviews() {
    ensureLoaded();
    Rect b = bounds();
    if (contentSize().width != b.width()) setContentSize({b.width(), contentSize().height});
    auto rows = indexPathsForRowsInRect(b);
    std::set<IndexPath> wanted(rows.begin(), rows.end());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        auto [ip, cell] = *it;
        it = visible_.erase(it);
        recycle(ip, cell);
    }
    auto ds = dataSource();
    auto d = tableDelegate();
    for (auto& ip : rows) {
        Rect f = rectForRowAtIndexPath(ip);
        auto it = visible_.find(ip);
        if (it != visible_.end()) {
            it->second->setFrame(f);
            continue;
        }
        auto cell = ds ? ds->tableViewCellForRowAtIndexPath(*this, ip) : nullptr;
        if (!cell) {
            core::logError("ui: the table's data source gave no cell for row " + ip.description());
            continue;
        }
        cell->setFrame(f);
        configure(*cell, ip);
        visible_[ip] = cell;
        if (d) d->tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, ip);
        insertSubviewAtIndex(cell, tableHeaderView_ && tableHeaderView_->superview().get() == this ? 1 : 0);
        cell->layoutIfNeeded();
    }

    if (tableHeaderView_) {
        tableHeaderView_->setFrame({0, 0, b.width(), tableHeaderView_->frame().height()});
        if (tableHeaderView_->superview().get() != this) insertSubviewAtIndex(tableHeaderView_, 0);
    }
    if (tableFooterView_) {
        double h = tableFooterView_->frame().height();
        tableFooterView_->setFrame({0, contentSize().height - h, b.width(), h});
        if (tableFooterView_->superview().get() != this) addSubview(tableFooterView_);
    }
    // Plain tables keep the header of the section at the top pinned under the top edge until
    // the section's end pushes it away.
    double pin = b.minY() + contentInset().top;
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        auto& sec = sections_[static_cast<std::size_t>(s)];
        bool shown = sec.bottom > b.minY() && sec.top < b.maxY();
        for (bool footer : {false, true}) {
            auto& map = footer ? footers_ : headers_;
            auto it = map.find(s);
            if (it == map.end()) continue;
            auto& v = it->second;
            double h = footer ? sec.footerHeight : sec.headerHeight;
            if (!shown || h <= 0) {
                v->removeFromSuperview();
                continue;
            }
            double y = footer ? sec.bottom - h : sec.top;
            if (!footer && style_ == TableViewStyle::Plain) y = std::min(std::max(y, pin), sec.bottom - h);
            v->setFrame({0, y, b.width(), h});
            if (v->superview().get() != this)
                addSubview(v);
            else
                bringSubviewToFront(v.get());
        }
    }
}

// --- Scrolling

bool TableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& ip, TableViewScrollPosition position,
                                                               bool animated) {
    ensureLoaded();
    if (!validRow(ip)) {
        core::logError("ui: scroll to a row that the table does not have: " + ip.description());
        return false;
    }
    Rect r = rectForRowAtIndexPath(ip);
    Rect b = bounds();
    double visibleTop = b.minY() + contentInset().top;
    double visibleHeight = b.height() - contentInset().top - contentInset().bottom;
    double y = b.minY();
    switch (position) {
    case TableViewScrollPosition::Top: y = r.minY() - contentInset().top; break;
    case TableViewScrollPosition::Middle: y = r.midY() - visibleHeight / 2 - contentInset().top; break;
    case TableViewScrollPosition::Bottom: y = r.maxY() - visibleHeight - contentInset().top; break;
    case TableViewScrollPosition::None:
        if (r.minY() < visibleTop)
            y = r.minY() - contentInset().top;
        else if (r.maxY() > visibleTop + visibleHeight)
            y = r.maxY() - visibleHeight - contentInset().top;
        break;
    }
    setContentOffsetAnimated(clampedOffset({b.minX(), y}), animated);
    return true;
}

// --- Batch updates

void TableView::beginUpdates() {
    if (updateDepth_++ == 0) {
        ensureLoaded();
        batch_ = std::make_unique<Batch>();
    }
}

bool TableView::endUpdates() {
    if (updateDepth_ == 0) return refuse("endUpdates without beginUpdates");
    if (--updateDepth_ > 0) return true;
    auto batch = std::move(batch_);
    return commit(*batch);
}

bool TableView::refuse(const std::string& error) {
    lastUpdateError_ = error;
    core::logError("ui: table update refused: " + error);
    reloadData();
    return false;
}

bool TableView::insertSectionsWithRowAnimation(const std::set<int>& sections, TableViewRowAnimation) {
    return inBatch([&](Batch& b) { b.insertedSections.insert(sections.begin(), sections.end()); });
}
bool TableView::deleteSectionsWithRowAnimation(const std::set<int>& sections, TableViewRowAnimation) {
    return inBatch([&](Batch& b) { b.deletedSections.insert(sections.begin(), sections.end()); });
}
bool TableView::reloadSectionsWithRowAnimation(const std::set<int>& sections, TableViewRowAnimation) {
    return inBatch([&](Batch& b) { b.reloadedSections.insert(sections.begin(), sections.end()); });
}
bool TableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    return inBatch([&](Batch& b) { b.insertedRows.insert(rows.begin(), rows.end()); });
}
bool TableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    return inBatch([&](Batch& b) { b.deletedRows.insert(rows.begin(), rows.end()); });
}
bool TableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& rows, TableViewRowAnimation) {
    return inBatch([&](Batch& b) { b.reloadedRows.insert(rows.begin(), rows.end()); });
}

bool TableView::inBatch(const std::function<void(Batch&)>& record) {
    beginUpdates();
    record(*batch_);
    return endUpdates();
}

bool TableView::commit(Batch& b) {
    const std::vector<int> oldCounts = rowCounts_;
    const int oldS = static_cast<int>(oldCounts.size());
    auto ds = dataSource();
    std::vector<int> newCounts;
    if (ds) {
        int n = std::max(0, ds->numberOfSectionsInTableView(*this));
        for (int s = 0; s < n; ++s) newCounts.push_back(std::max(0, ds->tableViewNumberOfRowsInSection(*this, s)));
    }
    const int newS = static_cast<int>(newCounts.size());
    auto str = [](auto v) { return std::to_string(v); };

    for (int s : b.deletedSections)
        if (s < 0 || s >= oldS) return refuse("attempt to delete section " + str(s) + ", but there are only " + str(oldS) + " sections before the update");
    for (int s : b.reloadedSections)
        if (s < 0 || s >= oldS) return refuse("attempt to reload section " + str(s) + ", but there are only " + str(oldS) + " sections before the update");
    for (int s : b.insertedSections)
        if (s < 0 || s >= newS) return refuse("attempt to insert section " + str(s) + ", but there are only " + str(newS) + " sections after the update");
    int expectedS = oldS + static_cast<int>(b.insertedSections.size()) - static_cast<int>(b.deletedSections.size());
    if (newS != expectedS)
        return refuse("invalid number of sections: " + str(newS) + " after the update, expected " + str(oldS) + " before plus " +
                      str(b.insertedSections.size()) + " inserted minus " + str(b.deletedSections.size()) + " deleted");

    auto oldRows = [&](int s) { return oldCounts[static_cast<std::size_t>(s)]; };
    auto newRows = [&](int s) { return newCounts[static_cast<std::size_t>(s)]; };
    for (auto& ip : b.deletedRows)
        if (ip.section < 0 || ip.section >= oldS || ip.row < 0 || ip.row >= oldRows(ip.section))
            return refuse("attempt to delete row " + ip.description() + " that does not exist before the update");
    for (auto& ip : b.reloadedRows) {
        if (ip.section < 0 || ip.section >= oldS || ip.row < 0 || ip.row >= oldRows(ip.section))
            return refuse("attempt to reload row " + ip.description() + " that does not exist before the update");
        if (b.deletedRows.count(ip)) return refuse("attempt to delete and reload the same row " + ip.description());
    }
    for (auto& ip : b.insertedRows)
        if (ip.section < 0 || ip.section >= newS || ip.row < 0 || ip.row >= newRows(ip.section))
            return refuse("attempt to insert row " + ip.description() + " that does not exist after the update");

    // New sections from old ones: deletes come out first, inserts go in at their new places.
    std::vector<int> newToOld(static_cast<std::size_t>(newS), -1);
    {
        int o = 0;
        for (int n = 0; n < newS; ++n) {
            if (b.insertedSections.count(n)) continue;
            while (o < oldS && b.deletedSections.count(o)) ++o;
            newToOld[static_cast<std::size_t>(n)] = o++;
        }
    }
    std::map<IndexPath, IndexPath> moved;  // old row -> new row, for rows that stay
    for (int n = 0; n < newS; ++n) {
        int o = newToOld[static_cast<std::size_t>(n)];
        if (o < 0 || b.reloadedSections.count(o)) continue;
        int inserted = 0, deleted = 0;
        for (auto& ip : b.insertedRows) inserted += ip.section == n;
        for (auto& ip : b.deletedRows) deleted += ip.section == o;
        if (newRows(n) != oldRows(o) + inserted - deleted)
            return refuse("invalid number of rows in section " + str(n) + ": " + str(newRows(n)) +
                          " after the update, expected " + str(oldRows(o)) + " before plus " + str(inserted) +
                          " inserted minus " + str(deleted) + " deleted");
        int r = 0;
        for (int nr = 0; nr < newRows(n); ++nr) {
            if (b.insertedRows.count({n, nr})) continue;
            while (r < oldRows(o) && b.deletedRows.count({o, r})) ++r;
            if (!b.reloadedRows.count({o, r})) moved[{o, r}] = {n, nr};
            ++r;
        }
    }

    auto cells = std::move(visible_);
    visible_.clear();
    std::set<IndexPath> selected;
    for (auto& ip : selected_)
        if (auto it = moved.find(ip); it != moved.end()) selected.insert(it->second);
    selected_ = std::move(selected);
    if (confirming_) {
        auto it = moved.find(*confirming_);
        confirming_ = it == moved.end() ? std::nullopt : std::optional<IndexPath>(it->second);
    }
    highlighted_.reset();
    rowCounts_ = std::move(newCounts);
    for (auto& [ip, cell] : cells) {
        if (auto it = moved.find(ip); it != moved.end())
            visible_[it->second] = cell;
        else
            recycle(ip, cell);
    }
    computeGeometry();
    lastUpdateError_.clear();
    setNeedsLayout();
    return true;
}

// --- Selection

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

void TableView::selectRowAtIndexPathAnimatedScrollPosition(const IndexPath& ip, bool animated,
                                                           TableViewScrollPosition position) {
    ensureLoaded();
    if (!validRow(ip)) return;
    if (!multiple())
        for (auto& s : std::set<IndexPath>(selected_)) deselectRowAtIndexPathAnimated(s, animated);
    selected_.insert(ip);
    if (auto it = visible_.find(ip); it != visible_.end()) it->second->setSelectedAnimated(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPathAtScrollPositionAnimated(ip, position, animated);
}

void TableView::deselectRowAtIndexPathAnimated(const IndexPath& ip, bool animated) {
    selected_.erase(ip);
    if (auto it = visible_.find(ip); it != visible_.end()) it->second->setSelectedAnimated(false, animated);
}

void TableView::tapRowAtIndexPath(const IndexPath& ip) {
    ensureLoaded();
    if (!validRow(ip) || !(editing_ ? allowsSelectionDuringEditing_ : allowsSelection_)) return;
    if (multiple() && selected_.count(ip))
        deselectByUser(ip);
    else
        selectByUser(ip);
}

void TableView::selectByUser(const IndexPath& ip) {
    auto d = tableDelegate();
    auto target = d ? d->tableViewWillSelectRowAtIndexPath(*this, ip) : std::optional<IndexPath>(ip);
    if (!target || !validRow(*target)) return;
    if (!multiple())
        for (auto& s : std::set<IndexPath>(selected_))
            if (s != *target) deselectByUser(s);
    selected_.insert(*target);
    if (auto it = visible_.find(*target); it != visible_.end()) it->second->setSelected(true);
    if (d) d->tableViewDidSelectRowAtIndexPath(*this, *target);
}

void TableView::deselectByUser(const IndexPath& ip) {
    auto d = tableDelegate();
    auto target = d ? d->tableViewWillDeselectRowAtIndexPath(*this, ip) : std::optional<IndexPath>(ip);
    if (!target || !selected_.count(*target)) return;
    deselectRowAtIndexPathAnimated(*target, false);
    if (d) d->tableViewDidDeselectRowAtIndexPath(*this, *target);
}

void TableView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty() || confirming_) return;
    auto ip = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!ip || !(editing_ ? allowsSelectionDuringEditing_ : allowsSelection_)) return;
    highlighted_ = ip;
    if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setHighlighted(true);
}

void TableView::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!highlighted_ || touches.empty()) return;
    if (indexPathForRowAtPoint(touches.front()->locationInView(this)) != highlighted_) touchesCancelled(touches, event);
}

void TableView::touchesEnded(const TouchSet& touches, const Event&) {
    if (confirming_) {
        hideDeleteConfirmation();  // a tap anywhere else puts the delete button away
        return;
    }
    auto ip = highlighted_;
    highlighted_.reset();
    if (!ip || touches.empty()) return;
    if (auto it = visible_.find(*ip); it != visible_.end()) it->second->setHighlighted(false);
    if (indexPathForRowAtPoint(touches.front()->locationInView(this)) == ip) tapRowAtIndexPath(*ip);
}

void TableView::touchesCancelled(const TouchSet&, const Event&) {
    if (!highlighted_) return;
    if (auto it = visible_.find(*highlighted_); it != visible_.end()) it->second->setHighlighted(false);
    highlighted_.reset();
}

// --- Editing

void TableView::setEditingAnimated(bool editing, bool) {
    hideDeleteConfirmation();
    editing_ = editing;
    refreshCells();
}

bool TableView::swipeToDeleteRowAtIndexPath(const IndexPath& ip) {
    ensureLoaded();
    if (editing_ || !validRow(ip)) return false;
    auto ds = dataSource();
    auto d = tableDelegate();
    if (!ds || !ds->tableViewCanEditRowAtIndexPath(*this, ip)) return false;
    if (d && d->tableViewEditingStyleForRowAtIndexPath(*this, ip) != TableViewCellEditingStyle::Delete) return false;
    showDeleteConfirmation(ip);
    return true;
}

void TableView::showDeleteConfirmation(const IndexPath& ip) {
    if (confirming_ == ip) return;
    hideDeleteConfirmation();
    confirming_ = ip;
    auto d = tableDelegate();
    if (d && !editing_) d->tableViewWillBeginEditingRowAtIndexPath(*this, ip);
    if (auto it = visible_.find(ip); it != visible_.end()) attachDeleteButton(*it->second, ip);
}

void TableView::attachDeleteButton(TableViewCell& cell, const IndexPath& ip) {
    auto d = tableDelegate();
    std::string title = d ? d->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(*this, ip) : "Delete";
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    cell.showDeleteConfirmation(title.empty() ? "Delete" : title, [weak] {
        auto t = weak.lock();
        if (!t || !t->confirming_) return;
        IndexPath row = *t->confirming_;
        t->hideDeleteConfirmation();
        if (auto ds = t->dataSource())
            ds->tableViewCommitEditingStyleForRowAtIndexPath(*t, TableViewCellEditingStyle::Delete, row);
    });
}

void TableView::hideDeleteConfirmation() {
    if (!confirming_) return;
    IndexPath ip = *confirming_;
    confirming_.reset();
    if (auto it = visible_.find(ip); it != visible_.end()) it->second->hideDeleteConfirmation();
    if (auto d = tableDelegate(); d && !editing_) d->tableViewDidEndEditingRowAtIndexPath(*this, ip);
}

}  // namespace ui
