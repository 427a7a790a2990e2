#include "walls/GroupsViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/util/TamorUtilities.h"
#include "people/FriendSections.h"
#include "people/PeopleHeader.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "walls/BoardRows.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"
#include "walls/GroupsViewCell.h"
#include "walls/WallViewController.h"

std::shared_ptr<GroupsViewController> GroupsViewController::initWithOwnerId(std::int64_t ownerId) {
    auto screen = std::shared_ptr<GroupsViewController>(new GroupsViewController());
    screen->guid = TamorUtilities::generateGUID();
    screen->ownerId = ownerId;
    std::weak_ptr<GroupsViewController> weak = screen;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(screen.get(), kGroupsDidFinishLoading, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->groupsDidFinishLoading(n);
    });
    center.addObserver(screen.get(), kGroupsSearchResultsUpdated, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->groupsSearchResultsUpdated(n);
    });
    screen->requestGroups();
    screen->setContentSizeForViewInPopover({480, 480});
    return screen;
}

GroupsViewController::~GroupsViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (searchController) {
        searchController->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>());
        searchController->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>());
        searchController->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

void GroupsViewController::requestGroups() {
    loading = true;
    if (auto request = GroupsController::sharedController()->loadGroupsForUid(ownerId))
        TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

// --- View

void GroupsViewController::loadView() {
    ContainerViewController::loadView();
    auto me = std::static_pointer_cast<GroupsViewController>(shared_from_this());
    std::weak_ptr<GroupsViewController> weak = me;
    const ui::Rect b = view()->bounds();
    view()->setBackgroundColor(gfx::Color::white());
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, b.width(), b.height()});
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    searchBar = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, b.width(), ui::SearchBar::kHeight});
    searchBar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    searchBar->setPlaceholder(core::Strings::localized("Search"));
    searchBar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(me));
    table->setTableHeaderView(searchBar);
    view()->addSubview(table);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void GroupsViewController::viewDidLoad() {
    ContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<GroupsViewController>(shared_from_this());
    setTitleHeader(core::Strings::localized("Groups"));
    searchController = ui::SearchDisplayController::initWithSearchBarContentsController(searchBar, me);
    searchController->setDelegate(std::static_pointer_cast<ui::SearchDisplayDelegate>(me));
    searchController->setSearchResultsDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    searchController->setSearchResultsDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    searchController->searchResultsTableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));

    // The bar's colour reaches 200 points above it, for a list pulled far down.
    auto filler = std::make_shared<ui::View>(ui::Rect{0, -200, searchBar->bounds().width(), 201});
    filler->setBackgroundColor(gfx::Color::rgb255(232, 237, 243));
    filler->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    searchBar->insertSubviewAtIndex(filler, 0);
    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    pullToRefreshView->setFrame({0, -60, view()->bounds().width(), 60});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    searchBar->addSubview(pullToRefreshView);
    table->setBounces(true);
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void GroupsViewController::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
    table->reloadData();
}

unsigned GroupsViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

void GroupsViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        board_rows::placeListUnderTabletHeader(*table, *view());
    });
}

void GroupsViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- Answers

void GroupsViewController::groupsDidFinishLoading(const core::Notification& n) {
    auto request = n.objectAs<groups_get_req>();
    if (!request || request->uid.asInt64() != ownerId) return;
    loading = false;
    auto answer = request->responseAs<groups_get_res>();
    bool changed = false;
    if (answer) {
        getGroupsUpdateTime = core::Clock::now();
        getGroupDict.clear();
        getGroupsArray.clear();
        totalGroupCount = answer->count.toInt();
        changed = true;
        if (answer->groups &&
            !board_rows::appendNew(*answer->groups, getGroupsArray, getGroupDict, [](const TamorGroup& g) { return g.gid.toInt64(); }))
            endReached = true;
    }
    if (!table) return;
    if (changed) table->reloadData();
    pullToRefreshView->reloadDidEnd(*table, getGroupsUpdateTime);
}

void GroupsViewController::groupsSearchResultsUpdated(const core::Notification& n) {
    if (!n.value.is_number() || n.value.get<double>() <= 0) return;
    if (searchController) searchController->searchResultsTableView()->reloadData();
}

// --- Search

std::vector<std::shared_ptr<TamorGroup>> GroupsViewController::filterGroups(
    const std::vector<std::shared_ptr<TamorGroup>>& groups, const std::string& query) {
    const auto forms = friend_sections::queryForms(query);
    std::vector<std::shared_ptr<TamorGroup>> out;
    for (const auto& group : groups) {
        if (!group) continue;
        const std::string name = friend_sections::lower(group->name.toString());
        bool match = name.empty();
        for (const auto& form : forms) match = match || name.find(form) != std::string::npos;
        if (match) out.push_back(group);
    }
    return out;
}

bool GroupsViewController::globalMoreExpected() {
    auto groups = GroupsController::sharedController();
    return static_cast<int>(groups->searchGroupsArray.size()) < groups->totalGroupsSearchCount || groups->searchingGroups;
}

void GroupsViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    if (text.empty()) searchResults.clear();
    else searchResults = filterGroups(getGroupsArray, text);
    if (auto request = GroupsController::sharedController()->searchGroupsWithOffsetAndCount(text, 0, kSearchPage))
        TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    if (searchController) searchController->searchResultsTableView()->reloadData();
}

void GroupsViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) { bar.textField()->resignFirstResponder(); }

void GroupsViewController::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    bar.textField()->resignFirstResponder();
    bar.setText("");
    GroupsController::sharedController()->searchGroupsWithOffsetAndCount("", 0, kSearchPage);
}

// --- Tables

bool GroupsViewController::isSearchTable(const ui::TableView& t) const {
    return searchController && &t == searchController->searchResultsTableView().get();
}

int GroupsViewController::numberOfSectionsInTableView(ui::TableView& t) { return isSearchTable(t) ? 2 : 1; }

int GroupsViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int section) {
    if (!isSearchTable(t)) return static_cast<int>(getGroupsArray.size()) + 1;
    if (section == 0) return static_cast<int>(searchResults.size());
    return static_cast<int>(GroupsController::sharedController()->searchGroupsArray.size()) + (globalMoreExpected() ? 1 : 0);
}

std::string GroupsViewController::tableViewTitleForHeaderInSection(ui::TableView& t, int section) {
    if (!isSearchTable(t) || section != 1 || tableViewNumberOfRowsInSection(t, 1) == 0) return {};
    return core::Strings::localized("Global search");
}

double GroupsViewController::tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (isSearchTable(t)) return kSearchRowHeight;
    return static_cast<std::size_t>(ip.row) < getGroupsArray.size() ? kGroupRowHeight : kFooterRowHeight;
}

std::shared_ptr<TamorGroup> GroupsViewController::groupAt(ui::TableView& t, const ui::IndexPath& ip) const {
    const auto row = static_cast<std::size_t>(ip.row);
    if (!isSearchTable(t)) return row < getGroupsArray.size() ? getGroupsArray[row] : nullptr;
    if (ip.section == 0) return row < searchResults.size() ? searchResults[row] : nullptr;
    const auto& global = GroupsController::sharedController()->searchGroupsArray;
    return row < global.size() ? global[row] : nullptr;
}

ui::TableViewCellPtr GroupsViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (auto group = groupAt(t, ip)) {
        auto cell = std::dynamic_pointer_cast<GroupsViewCell>(t.dequeueReusableCellWithIdentifier(GroupsViewCell::kReuseIdentifier));
        if (!cell) cell = GroupsViewCell::create();
        cell->showGroup(*group);
        return cell;
    }
    if (isSearchTable(t)) {
        auto cell = board_rows::statusCell(t, kSearchRowHeight, 12, true);
        const bool more = globalMoreExpected();
        board_rows::showStatus(*cell, more, "");
        auto groups = GroupsController::sharedController();
        if (more && !groups->searchingGroups && searchBar) {
            if (auto request = groups->searchGroupsWithOffsetAndCount(
                    searchBar->text(), static_cast<int>(groups->searchGroupsArray.size()), kSearchPage))
                TamorAPIController::Instance()->bindRequestToGuid(request, guid);
        }
        return cell;
    }
    auto cell = board_rows::statusCell(t, kFooterRowHeight, 15, false);
    const int held = static_cast<int>(getGroupsArray.size());
    board_rows::showPaging(*cell, held, totalGroupCount, loading, endReached,
                           board_rows::countText(held, "No group", "1 group", "2 group", "3 group"));
    return cell;
}

void GroupsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    auto group = groupAt(t, ip);
    if (!group) {
        t.deselectRowAtIndexPathAnimated(ip, false);
        return;
    }
    auto screen = MainViewController::getWallViewControllerForUserOrGroup(nullptr, group);
    if (!screen) {
        auto page = WallViewController::init();
        page->setGroup(group);
        screen = page;
    }
    board_rows::open(screen, *this);
    t.deselectRowAtIndexPathAnimated(ip, true);
}

// --- Pull to refresh

void GroupsViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == table.get() && pullToRefreshView) pullToRefreshView->scrollViewDidScroll(scroll);
}

void GroupsViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (searchBar) searchBar->textField()->resignFirstResponder();
    if (&scroll == table.get() && pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(getGroupsUpdateTime);
}

void GroupsViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll != table.get() || !pullToRefreshView) return;
    if (pullToRefreshView->scrollViewDidEndDragging(scroll)) requestGroups();
}
