#include "walls/GroupMembersViewController.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "people/GroupListCell.h"
#include "people/PeopleHeader.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "storage/APIStorage.h"
#include "walls/BoardRows.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"
#include "shell/ScreenExit.h"

std::shared_ptr<GroupMembersViewController> GroupMembersViewController::initWithGidIsPublic(std::int64_t gid, bool isPublic) {
    auto screen = std::shared_ptr<GroupMembersViewController>(new GroupMembersViewController());
    screen->guid = TamorUtilities::generateGUID();
    screen->pbl = isPublic;
    screen->gid = gid;
    std::weak_ptr<GroupMembersViewController> weak = screen;
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kGroupMembersDidFinishLoading,
                                                          [weak](const core::Notification& n) {
                                                              if (auto s = weak.lock()) s->groupMembersDidFinishLoading(n);
                                                          });
    screen->requestPage(0);
    screen->setContentSizeForViewInPopover({480, 480});
    return screen;
}

GroupMembersViewController::~GroupMembersViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

void GroupMembersViewController::requestPage(int offset) {
    loading = true;
    if (auto request = GroupsController::sharedController()->loadGroupMemebersForGidWithOffsetAndCount(gid, offset, kPage))
        TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

std::string GroupMembersViewController::endText() const {
    const auto n = static_cast<std::int64_t>(getGroupsArray.size());
    return pbl ? board_rows::countText(n, "No follower", "1 follower", "2 follower", "3 follower")
               : board_rows::countText(n, "No member", "1 member", "2 member", "3 member");
}

// --- View

void GroupMembersViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<GroupMembersViewController>(shared_from_this());
    std::weak_ptr<GroupMembersViewController> weak = me;
    const ui::Rect b = view()->bounds();
    view()->setBackgroundColor(gfx::Color::white());
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, b.width(), b.height()});
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    view()->addSubview(table);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void GroupMembersViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    setTitleHeader(core::Strings::localized(pbl ? "Subscribers" : "Members"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    const double w = view()->bounds().width();
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -320, w, 320});
    backdrop->setBackgroundColor(gfx::Color::rgb255(233, 237, 240));
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    auto line = std::make_shared<ui::View>(ui::Rect{0, 319, w, 1});
    line->setBackgroundColor(gfx::Color::rgb255(209, 213, 220));
    line->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    backdrop->addSubview(line);
    table->addSubview(backdrop);
    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    pullToRefreshView->setFrame({0, -60, w, 60});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    table->addSubview(pullToRefreshView);
    table->setBounces(true);
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void GroupMembersViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

unsigned GroupMembersViewController::supportedInterfaceOrientations() {
    return ui::InterfaceOrientationMaskAllButUpsideDown;
}

void GroupMembersViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        board_rows::placeListUnderTabletHeader(*table, *view());
    });
}

void GroupMembersViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- Answers

void GroupMembersViewController::groupMembersDidFinishLoading(const core::Notification& n) {
    auto carrier = n.objectAs<groups_getMembers_req>();
    if (!carrier || carrier->gid.asInt64() != gid) return;
    loading = false;
    auto answer = carrier->responseAs<groups_getMembers_res>();
    bool emptied = false;
    if (answer && carrier->offset.asInt64() == 0) {
        getGroupsUpdateTime = core::Clock::now();
        getGroupDict.clear();
        getGroupsArray.clear();
        totalGroupCount = answer->count.toInt();
        emptied = true;
    }
    bool reload = emptied;
    if (answer && answer->users) {
        if (!board_rows::appendNew(*answer->users, getGroupsArray, getGroupDict, [](const TamorUser& u) { return u.uid.toInt64(); }))
            endReached = true;
        reload = true;
    }
    if (!table) return;
    if (reload) table->reloadData();
    pullToRefreshView->reloadDidEnd(*table, getGroupsUpdateTime);
}

// --- Table

int GroupMembersViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int) {
    return &t == table.get() ? static_cast<int>(getGroupsArray.size()) + 1 : 0;
}

double GroupMembersViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return static_cast<std::size_t>(ip.row) < getGroupsArray.size() ? kPersonRowHeight : kLoadingRowHeight;
}

ui::TableViewCellPtr GroupMembersViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < getGroupsArray.size()) {
        auto cell = std::dynamic_pointer_cast<GroupListCell>(t.dequeueReusableCellWithIdentifier(GroupListCell::kReuseIdentifier));
        if (!cell) {
            cell = GroupListCell::create();
            cell->prepare(0, 568);
        }
        cell->showUser(*getGroupsArray[row]);
        return cell;
    }
    auto cell = board_rows::statusCell(t, kLoadingRowHeight, 15, false);
    const int held = static_cast<int>(getGroupsArray.size());
    if (board_rows::showPaging(*cell, held, totalGroupCount, loading, endReached, endText()) && !loading) requestPage(held);
    return cell;
}

void GroupMembersViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= getGroupsArray.size()) return;
    auto user = APIStorage::sharedStorage()->addUser(getGroupsArray[row]);
    if (user) board_rows::openOwnerPage(user->uid.toInt64(), *this);
}

// --- Pull to refresh

void GroupMembersViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == table.get() && pullToRefreshView) pullToRefreshView->scrollViewDidScroll(scroll);
}

void GroupMembersViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == table.get() && pullToRefreshView) pullToRefreshView->scrollViewWillBeginDragging(getGroupsUpdateTime);
}

void GroupMembersViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll == table.get() && pullToRefreshView && pullToRefreshView->scrollViewDidEndDragging(scroll)) requestPage(0);
}
