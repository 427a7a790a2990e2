// Creation, loading, the answers, the sections and the online list, and pull to refresh.
#include "people/FriendsView.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "people/ContactsController.h"
#include "people/ContactsListCell.h"
#include "people/ContactsNotifications.h"
#include "people/FriendSections.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/ImageView.h"
#include "storage/APIStorage.h"
#include "views/PullToRefreshView.h"

namespace {

std::shared_ptr<ContactsController> contacts() { return ContactsController::sharedController(); }

// Posted by the API client when the network is reachable again.
constexpr const char* kNetworkAvailable = "networkAvailable";

std::int64_t friendsSignedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

}  // namespace

FriendsView::FriendsView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<FriendsView> FriendsView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<FriendsView>(new FriendsView(frame));
    view->setUp();
    return view;
}

void FriendsView::setUp() {
    guid = TamorUtilities::generateGUID();
    friendsArray = std::make_shared<Users>();
    setBackgroundColor(gfx::Color::white());
    setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    auto me = std::static_pointer_cast<FriendsView>(shared_from_this());

    ContactsTable = std::make_shared<ui::TableView>(bounds());
    ContactsTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    ContactsTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    ContactsTable->setBounces(true);
    ContactsTable->setExclusiveTouch(true);
    ContactsTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    ContactsTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    addSubview(ContactsTable);

    SearchBar = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, bounds().width(), ui::SearchBar::kHeight});
    SearchBar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    SearchBar->setPlaceholder(core::Strings::localized("Search"));
    SearchBar->setExclusiveTouch(true);
    SearchBar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(me));
    ContactsTable->setTableHeaderView(SearchBar);

    auto& center = core::NotificationCenter::defaultCenter();
    std::weak_ptr<FriendsView> weak = me;
    auto on = [&](const char* name, void (*handler)(FriendsView&, const core::Notification&)) {
        center.addObserver(this, name, [weak, handler](const core::Notification& n) {
            if (auto view = weak.lock()) handler(*view, n);
        });
    };
    on(kFriendsDidLoaded, [](FriendsView& v, const core::Notification& n) { v.friendsDidLoaded(n, false); });
    on(kMutualFriendsDidLoaded, [](FriendsView& v, const core::Notification& n) { v.friendsDidLoaded(n, true); });
    on(kFriendsDidAdded, [](FriendsView& v, const core::Notification& n) { v.friendsDidAdded(n); });
    on(kUsersDidSearch, [](FriendsView& v, const core::Notification&) {
        if (v.searchController) v.searchController->searchResultsTableView()->reloadData();
    });
    on(kUserBecomeOnline, [](FriendsView& v, const core::Notification&) { v.onlineStateChanged(); });
    on(kUserBecomeOffline, [](FriendsView& v, const core::Notification&) { v.onlineStateChanged(); });
    on(kNetworkAvailable, [](FriendsView& v, const core::Notification&) { v.checkData(); });
    on(ui::kApplicationDidBecomeActiveNotification, [](FriendsView& v, const core::Notification&) {
        std::weak_ptr<FriendsView> again = std::static_pointer_cast<FriendsView>(v.shared_from_this());
        core::RunLoop::main().addTimer(0.5, 0, [again] {
            if (auto view = again.lock()) view->checkData();
        });
    });
    updateArrays(false);
}

FriendsView::~FriendsView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    if (ContactsTable) {
        ContactsTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        ContactsTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (searchController) {
        searchController->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>());
        searchController->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>());
        searchController->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

void FriendsView::setParentViewController(const ui::ViewControllerPtr& host) {
    parent_ = host;
    if (!host || searchController) return;
    auto me = std::static_pointer_cast<FriendsView>(shared_from_this());
    searchController = ui::SearchDisplayController::initWithSearchBarContentsController(SearchBar, host);
    searchController->setDelegate(std::static_pointer_cast<ui::SearchDisplayDelegate>(me));
    searchController->setSearchResultsDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    searchController->setSearchResultsDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    searchController->searchResultsTableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

    // The area uncovered above the list when it is pulled down has the bar's colour.
    auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -400, SearchBar->bounds().width(), 401});
    backdrop->setBackgroundColor(gfx::Color::rgb255(232, 237, 243));
    backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    SearchBar->insertSubviewAtIndex(backdrop, 0);
    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    pullToRefreshView->setFrame({0, -PullToRefreshView::kLoadingInset, bounds().width(), PullToRefreshView::kLoadingInset});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    ContactsTable->addSubview(pullToRefreshView);
}

bool FriendsView::ownList() const { return !loadMutual && owner_ != 0 && owner_ == friendsSignedInUser(); }

// --- Loading

void FriendsView::setOwnerUser(std::int64_t uid) {
    owner_ = uid;
    auto controller = contacts();
    if (!loadMutual && uid == friendsSignedInUser()) {
        needImportant = true;
        if (controller->currentUserFriends && !controller->currentUserFriends->empty()) {
            // Another view of the own list has loaded it: share it.
            friendsArray = controller->currentUserFriends;
            friendsArrayUpdateTime = controller->currentUserUpdateTime.value_or(0);
            loadingFriends = false;
            if (pullToRefreshView) pullToRefreshView->setUpdateTime(friendsArrayUpdateTime);
            updateArrays(true);
            return;
        }
        controller->currentUserFriends = friendsArray;
    }
    requestList();
    updateArrays(true);
}

void FriendsView::requestList() {
    if (owner_ == 0) return;
    auto controller = contacts();
    auto request = loadMutual ? controller->loadMutualFriendsForUid(owner_)
                              : controller->loadFriendsForUidWithOrder(owner_, "hints");
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    loadingFriends = true;
}

void FriendsView::checkData() {
    if (friendsArray->empty() && !loadingFriends && owner_ != 0) setOwnerUser(owner_);
}

void FriendsView::friendsDidLoaded(const core::Notification& n, bool mutual) {
    if (mutual != loadMutual) return;
    std::int64_t uid = 0;
    std::optional<std::vector<std::shared_ptr<TamorUser>>> users;
    auto storage = APIStorage::sharedStorage();
    if (mutual) {
        auto request = n.objectAs<friends_getMutual_req>();
        if (!request) return;
        uid = request->target_uid.asInt64();
        if (uid != owner_) return;
        if (auto answer = request->responseAs<friends_getMutual_res>(); answer && answer->users) users = *answer->users;
    } else {
        auto request = n.objectAs<friends_get_req>();
        if (!request) return;
        uid = request->uid.asInt64();
        if (uid != owner_) return;
        if (auto answer = request->responseAs<friends_get_res>(); answer && answer->users) {
            users.emplace();
            for (const auto& entry : *answer->users)
                if (const auto* user = std::get_if<std::shared_ptr<TamorUser>>(&entry); user && *user)
                    users->push_back(*user);
        }
    }
    loadingFriends = false;
    if (users) {
        // Refilled in place: for the own list this object is the data layer's cache too.
        friendsArray->clear();
        for (const auto& user : *users) friendsArray->push_back(storage->addUser(user));
        friendsArrayUpdateTime = core::Clock::now();
        if (!mutual && ownList()) contacts()->currentUserUpdateTime = friendsArrayUpdateTime;
    }
    updateArrays(true);
    listDidSettle();
}

void FriendsView::listDidSettle() {
    if (!pullToRefreshView || !ContactsTable) return;
    pullToRefreshView->reloadDidEnd(*ContactsTable, friendsArrayUpdateTime);
}

void FriendsView::friendsDidAdded(const core::Notification& n) {
    if (!ownList()) return;
    auto user = n.objectAs<TamorUser>();
    if (!user) return;
    // An accepted request may already be listed (a second accept, or a reload in between).
    const std::int64_t uid = user->uid.toInt64();
    if (friendsArrayUids.count(uid)) return;
    friendsArray->push_back(user);
    friendsArrayUids[uid] = user;
    updateArrays(true);
}

void FriendsView::onlineStateChanged() {
    if (searchController && searchController->isActive()) searchController->searchResultsTableView()->reloadData();
    reloadOnlineFriends();
    if (!onlineOnly_ && ContactsTable) ContactsTable->reloadData();
}

// --- Sections

void FriendsView::updateArrays(bool reload) {
    sectionsDict.clear();
    sectionsArray.clear();
    friendsArrayUids.clear();
    for (const auto& user : *friendsArray) {
        friendsArrayUids[user->uid.toInt64()] = user;
        sectionsDict[friend_sections::sectionKey(user->last_name.toString())].push_back(user);
    }
    if (ownList())
        contacts()->currentUserFriendsUids =
            std::make_shared<ContactsController::UsersByUid>(friendsArrayUids.begin(), friendsArrayUids.end());
    for (const auto& [key, list] : sectionsDict) sectionsArray.push_back(key);
    std::sort(sectionsArray.begin(), sectionsArray.end(), friend_sections::friendSectionBefore);
    if (needImportant) sectionsArray.insert(sectionsArray.begin(), friend_sections::kImportantIndexTitle);
    sectionsArray.insert(sectionsArray.begin(), friend_sections::kSearchIndexTitle);
    for (auto& [key, list] : sectionsDict)
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return friend_sections::friendNameBefore(*a, *b);
        });
    reloadOnlineFriends();
    if (reload && ContactsTable) ContactsTable->reloadData();
}

void FriendsView::reloadOnlineFriends() {
    friendsArrayOnline.clear();
    for (const auto& user : *friendsArray)
        if (user->online.toBool()) friendsArrayOnline.push_back(user);
    if (onlineOnly_ && ContactsTable) ContactsTable->reloadData();
}

std::vector<std::string> FriendsView::sectionIndexTitles() const {
    if (onlineOnly_ || (SearchBar && SearchBar->textField()->isFirstResponder())) return {};
    return sectionsArray;
}

int FriendsView::sectionForSectionIndexTitleAtIndex(int index) {
    if (index <= 0) {
        if (ContactsTable) ContactsTable->setContentOffset({0, 0});
        return -1;
    }
    return index - 1;
}

// --- Modes

void FriendsView::setOnlineOnly(bool on) {
    onlineOnly_ = on;
    if (ContactsTable) {
        ContactsTable->reloadData();
        ContactsTable->setContentOffset({0, -ContactsTable->contentInset().top});
    }
    if (on && searchController) {
        // Ends any search without the search display telling its delegate.
        searchController->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>());
        searchController->setActiveAnimated(true, false);
        searchController->setActiveAnimated(false, false);
        searchController->setDelegate(std::static_pointer_cast<ui::SearchDisplayDelegate>(std::static_pointer_cast<FriendsView>(shared_from_this())));
    }
}

void FriendsView::setCanSelectFriends(bool on) {
    canSelectFriends_ = on;
    if (!ContactsTable) return;
    if (!on) {
        ContactsTable->reloadData();
        return;
    }
    ui::View::animateWithDurationAnimations(0.25, [&] {
        for (const auto& cell : ContactsTable->visibleCells()) {
            auto row = std::dynamic_pointer_cast<ContactsListCell>(cell);
            if (!row) continue;
            showCheck(*row->checkMarkImage, false);
            row->checkMarkImage->setHidden(false);
            row->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            row->setNeedsLayout();
            row->layoutIfNeeded();
        }
    });
}

// --- Pull to refresh

void FriendsView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (SearchBar) SearchBar->textField()->resignFirstResponder();
    if (&scroll == ContactsTable.get() && pullToRefreshView)
        pullToRefreshView->scrollViewWillBeginDragging(friendsArrayUpdateTime);
}

void FriendsView::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == ContactsTable.get() && pullToRefreshView) pullToRefreshView->scrollViewDidScroll(scroll);
}

void FriendsView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll != ContactsTable.get() || !pullToRefreshView) return;
    if (pullToRefreshView->scrollViewDidEndDragging(scroll)) requestList();
}
