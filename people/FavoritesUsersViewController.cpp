#include "people/FavoritesUsersViewController.h"

#include "SDK/methods/FriendsMethods.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/LoadingRow.h"
#include "people/PeopleListTable.h"
#include "people/PersonListRows.h"
#include "platform/core/Clock.h"
#include "views/PullToRefreshView.h"

std::shared_ptr<FavoritesUsersViewController> FavoritesUsersViewController::create(const ui::Rect& frame) {
    auto list = std::make_shared<FavoritesUsersViewController>(frame);
    std::weak_ptr<FavoritesUsersViewController> weak = list;
    core::NotificationCenter::defaultCenter().addObserver(list.get(), kFavoritesDidFinishLoading,
                                                          [weak](const core::Notification& n) {
                                                              if (auto l = weak.lock()) l->favoritesDidFinishLoading(n);
                                                          });
    list->request();
    list->table = people_list::makeTable(*list, 0, list, list);
    list->pullToRefreshView = people_list::addPullHeader(*list->table);
    if (list->loading) list->pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    return list;
}

FavoritesUsersViewController::~FavoritesUsersViewController() {
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

// The service sends the whole list at once; the offset and count are not passed on.
void FavoritesUsersViewController::request() {
    loading = true;
    ContactsController::sharedController()->loadUserFavoritesWithOffsetAndCount(0, kCount);
}

void FavoritesUsersViewController::favoritesDidFinishLoading(const core::Notification& n) {
    auto request = n.objectAs<fave_getUsers_req>();
    if (!request) return;
    loading = false;
    auto answer = request->responseAs<fave_getUsers_res>();
    getGroupsUpdateTime = core::Clock::now();
    getGroupsArray.clear();
    getGroupDict.clear();
    totalGroupCount = answer ? answer->count.toInt() : 0;
    if (answer && answer->users) {
        for (const auto& user : *answer->users) {
            if (!user || getGroupDict.count(user->uid.toInt64())) continue;
            getGroupsArray.push_back(user);
            getGroupDict[user->uid.toInt64()] = user;
        }
        endReached = true;
    }
    if (!table) return;
    table->reloadData();
    if (pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, *getGroupsUpdateTime);
}

int FavoritesUsersViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int) {
    return &t == table.get() ? static_cast<int>(getGroupsArray.size()) + 1 : 0;
}

double FavoritesUsersViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return static_cast<std::size_t>(ip.row) < getGroupsArray.size() ? kRowHeight : kLoadingRowHeight;
}

ui::TableViewCellPtr FavoritesUsersViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < getGroupsArray.size()) return person_list::personCell(t, *getGroupsArray[row]);
    auto cell = loading_row::dequeue(t, kLoadingRowHeight);
    const auto held = static_cast<int>(getGroupsArray.size());
    // One request brings the whole list: the loading row never asks for more.
    if (endReached || (held >= totalGroupCount && !loading))
        loading_row::show(*cell, false, loading_row::countText(held, "No men", "1 men", "2 men", "3 men"));
    else
        loading_row::show(*cell, true, "");
    return cell;
}

void FavoritesUsersViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    const auto row = static_cast<std::size_t>(ip.row);
    auto parent = parentViewController();
    if (row >= getGroupsArray.size() || !parent) return;
    person_list::openProfile(getGroupsArray[row], parent->view());
}

void FavoritesUsersViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == table.get()) pullToRefreshView->scrollViewWillBeginDragging(getGroupsUpdateTime.value_or(0));
}

void FavoritesUsersViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == table.get()) pullToRefreshView->scrollViewDidScroll(scroll);
}

void FavoritesUsersViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll == table.get() && pullToRefreshView->scrollViewDidEndDragging(scroll)) request();
}
