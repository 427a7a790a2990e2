#pragma once
// The members the signed-in member keeps as favourites: one request for the whole list when
// the view is made and on every pull to refresh; a row opens the person's page through the
// screen that hosts the view. A view, not a screen: the host lays it out. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "views/ReadOnlyTableSource.h"

class TamorUser;
class PullToRefreshView;

class FavoritesUsersViewController : public ui::View, public ReadOnlyTableSource {
public:
    static constexpr int kCount = 30;
    static constexpr double kRowHeight = 52;
    static constexpr double kLoadingRowHeight = 50;

    // Starts loading at once.
    static std::shared_ptr<FavoritesUsersViewController> create(const ui::Rect& frame);
    ~FavoritesUsersViewController() override;

    std::map<std::int64_t, std::shared_ptr<TamorUser>> getGroupDict;
    std::vector<std::shared_ptr<TamorUser>> getGroupsArray;
    bool loading = false;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<PullToRefreshView> pullToRefreshView;
    std::optional<double> getGroupsUpdateTime;
    int totalGroupCount = 0;
    bool endReached = false;

    // The screen whose navigation shows a tapped person's page; not kept alive by the view.
    void setParentViewController(const std::shared_ptr<ui::ViewController>& parent) { parent_ = parent; }
    std::shared_ptr<ui::ViewController> parentViewController() const { return parent_.lock(); }

    void favoritesDidFinishLoading(const core::Notification& n);

    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) override;

    explicit FavoritesUsersViewController(const ui::Rect& frame) : ui::View(frame) {}

private:
    void request();
    std::weak_ptr<ui::ViewController> parent_;
};
