#include "people/FollowersViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/LoadingRow.h"
#include "people/PeopleHeader.h"
#include "people/PeopleListTable.h"
#include "people/PersonListRows.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "views/PullToRefreshView.h"

std::shared_ptr<FollowersViewController> FollowersViewController::initWithUid(std::int64_t uid) {
    auto screen = std::shared_ptr<FollowersViewController>(new FollowersViewController());
    screen->guid = TamorUtilities::generateGUID();
    screen->uid = uid;
    std::weak_ptr<FollowersViewController> weak = screen;
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kFollowersDidLoaded,
                                                          [weak](const core::Notification& n) {
                                                              if (auto s = weak.lock()) s->followersDidLoaded(n);
                                                          });
    screen->requestPage(0);
    return screen;
}

FollowersViewController::~FollowersViewController() {
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void FollowersViewController::requestPage(std::int64_t offset) {
    loading = true;
    auto request = ContactsController::sharedController()->loadFollowersForUidWithOffsetAndCount(uid, offset, kPage);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void FollowersViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<FollowersViewController>(shared_from_this());
    std::weak_ptr<FollowersViewController> weak = me;
    view()->setBackgroundColor(gfx::Color::white());
    table = people_list::makeTable(*view(), core::Device::isTablet() ? 40 : 0, me, me);
    pullToRefreshView = people_list::addPullHeader(*table);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void FollowersViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    setTitleHeader(core::Strings::localized("Subscribers"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void FollowersViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void FollowersViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        if (core::Device::isTablet()) table->setFrame({0, 40, view()->bounds().width(), view()->bounds().height() - 40});
    });
}

void FollowersViewController::BackButtonPressed() {
    people_header::goBack(*this);
}

void FollowersViewController::followersDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<subscriptions_getFollowers_req>();
    if (!request || request->uid.asInt64() != uid) return;
    loading = false;
    auto answer = request->responseAs<subscriptions_getFollowers_res>();
    bool emptied = false;
    if (answer && request->offset.asInt64() == 0) {
        getGroupsUpdateTime = core::Clock::now();
        getGroupsArray.clear();
        getGroupDict.clear();
        totalGroupCount = answer->count.toInt();
        emptied = true;
    }
    if (answer && answer->users) {
        bool added = false;
        for (const auto& user : *answer->users) {
            if (!user || getGroupDict.count(user->uid.toInt64())) continue;
            getGroupsArray.push_back(user);
            getGroupDict[user->uid.toInt64()] = user;
            added = true;
        }
        if (!added) endReached = true;
        if (table) table->reloadData();
    } else if (emptied && table) {
        table->reloadData();
    }
    if (table && pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, getGroupsUpdateTime.value_or(0));
}

int FollowersViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int) {
    return &t == table.get() ? static_cast<int>(getGroupsArray.size()) + 1 : 0;
}

double FollowersViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return static_cast<std::size_t>(ip.row) < getGroupsArray.size() ? kRowHeight : kLoadingRowHeight;
}

ui::TableViewCellPtr FollowersViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < getGroupsArray.size()) return person_list::personCell(t, *getGroupsArray[row]);
    auto cell = loading_row::dequeue(t, kLoadingRowHeight);
    const auto held = static_cast<int>(getGroupsArray.size());
    if (endReached || (held >= totalGroupCount && !loading)) {
        loading_row::show(*cell, false,
                          loading_row::countText(held, "No follower", "1 follower", "2 follower", "3 follower"));
    } else {
        loading_row::show(*cell, true, "");
        if (!loading) requestPage(held);
    }
    return cell;
}

void FollowersViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < getGroupsArray.size()) person_list::openProfile(getGroupsArray[row], view());
}

void FollowersViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == table.get()) pullToRefreshView->scrollViewWillBeginDragging(getGroupsUpdateTime.value_or(0));
}

void FollowersViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == table.get()) pullToRefreshView->scrollViewDidScroll(scroll);
}

void FollowersViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll == table.get() && pullToRefreshView->scrollViewDidEndDragging(scroll)) requestPage(0);
}
