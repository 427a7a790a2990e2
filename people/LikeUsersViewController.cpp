#include "people/LikeUsersViewController.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "messaging/LinkScreens.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/GroupListCell.h"
#include "people/PersonRow.h"
#include "people/RepostRows.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/AvatarURL.h"
#include "views/PullToRefreshView.h"
#include "views/StatusRow.h"

namespace {

std::string localized(const char* key) { return core::Strings::localized(key); }
constexpr int kRepostNameTag = 3, kRepostCommentTag = 4, kRepostAvatarTag = 5;

}  // namespace

std::shared_ptr<LikeUsersViewController> LikeUsersViewController::initWithObjectIdAndOwnerIdAndObjectType(
    std::int64_t itemId, std::int64_t ownerId, const std::string& type) {
    auto screen = std::shared_ptr<LikeUsersViewController>(new LikeUsersViewController());
    screen->guid = TamorUtilities::generateGUID();
    screen->item_id = itemId;
    screen->owner_id = ownerId;
    screen->object_type = type;
    std::weak_ptr<LikeUsersViewController> weak = screen;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(screen.get(), kLikeListDidLoaded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->likeListDidLoaded(n);
    });
    center.addObserver(screen.get(), kWallRepostsCommentsDidLoaded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->newsCommentsDidLoaded(n);
    });
    auto online = [weak](const core::Notification&) {
        if (auto s = weak.lock(); s && s->WallTableComments) s->WallTableComments->reloadData();
    };
    center.addObserver(screen.get(), kUserBecomeOnline, online);
    center.addObserver(screen.get(), kUserBecomeOffline, online);
    screen->requestLikers(0);
    screen->setContentSizeForViewInPopover({480, 480});
    return screen;
}

LikeUsersViewController::~LikeUsersViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    for (const auto& t : {table, WallTableComments}) {
        if (!t) continue;
        t->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        t->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
}

std::string LikeUsersViewController::postReference() const {
    return "wall" + std::to_string(owner_id) + "_" + std::to_string(item_id);
}

bool LikeUsersViewController::friendsTab() const {
    return tabs.BarViewSegment && tabs.BarViewSegment->selectedSegmentIndex() != 0;
}

void LikeUsersViewController::requestLikers(int offset) {
    loading = true;
    auto request = MediaController::sharedController()->loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
        TamorValue(item_id), TamorValue(owner_id), object_type, offset, kPage, friendsTab());
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void LikeUsersViewController::requestReposts(std::optional<std::int64_t> start, std::optional<std::int64_t> end,
                                             std::optional<std::int64_t> offset, std::optional<std::int64_t> count) {
    newsfeedsCommentsLoading = true;
    auto request = ContactsController::sharedController()
                       ->loadWallRepostsCommentsWithStartTimeAndEndTimeWithPostIdWithOffsetAndCount(start, end, postReference(),
                                                                                                     offset, count);
    if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

// --- View

void LikeUsersViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<LikeUsersViewController>(shared_from_this());
    std::weak_ptr<LikeUsersViewController> weak = me;
    const ui::Rect b = view()->bounds();
    view()->setBackgroundColor(gfx::Color::white());
    const double top = core::Device::isTablet() ? 40 : 0;
    auto makeTable = [&](std::shared_ptr<PullToRefreshView>& pull) {
        auto t = std::make_shared<ui::TableView>(ui::Rect{0, top, b.width(), b.height() - top});
        t->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        t->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        t->setBounces(true);
        t->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
        t->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
        auto backdrop = std::make_shared<ui::View>(ui::Rect{0, -320, b.width(), 320});
        backdrop->setBackgroundColor(gfx::Color::rgb255(233, 237, 240));
        backdrop->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        auto line = std::make_shared<ui::View>(ui::Rect{0, 319, b.width(), 1});
        line->setBackgroundColor(gfx::Color::rgb255(209, 213, 220));
        line->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        backdrop->addSubview(line);
        t->addSubview(backdrop);
        pull = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
        pull->setFrame({0, -PullToRefreshView::kLoadingInset, b.width(), PullToRefreshView::kLoadingInset});
        pull->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        t->addSubview(pull);
        view()->addSubview(t);
        return t;
    };
    table = makeTable(pullToRefreshView);
    WallTableComments = makeTable(pullToRefreshViewComments);
    WallTableComments->setExclusiveTouch(true);
    WallTableComments->setHidden(true);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    const bool post = object_type == "post";
    std::vector<const char*> titles{"All", "Friends"};
    if (post) titles.push_back("Reposts");
    tabs = people_header::tabs(titles, post ? 240 : 180, [weak] {
        if (auto s = weak.lock()) s->selectTab();
    });
}

void LikeUsersViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    setTitleView(tabs.BarView);
    tabs.BarViewSegment->setSelectedSegmentIndex(0);
    selectTab();
}

void LikeUsersViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    currentOrientation = core::Device::orientation();
    willAnimateRotationToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void LikeUsersViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    CContainerViewController::willRotateToInterfaceOrientationDuration(o, duration);
    currentOrientation = o;
    if (!isViewLoaded()) return;
    // The top row: the visible one whose bottom is below the top of the visible area.
    currentRowComments.reset();
    const double top = WallTableComments->contentOffset().y;
    double best = 0;
    for (const auto& ip : WallTableComments->indexPathsForVisibleRows()) {
        const ui::Rect r = WallTableComments->rectForRowAtIndexPath(ip);
        if (r.maxY() <= top || r.height() <= 0) continue;
        if (!currentRowComments || r.y() < best) {
            currentRowComments = ip;
            best = r.y();
            currentRowOffsetComments = (top - r.y()) / r.height();
        }
    }
    WallTableComments->reloadData();
}

void LikeUsersViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        people_header::layoutTabs(tabs, o);
    });
    if (!currentRowComments) return;
    // The same row, the same part of it scrolled off, at the heights of the new orientation.
    const ui::IndexPath row = *currentRowComments;
    double above = 0;
    const std::size_t reposts = newsfeedsComments.size();
    const std::size_t before = row.section == 0 ? std::min(static_cast<std::size_t>(row.row), reposts) : reposts;
    for (std::size_t i = 0; i < before; ++i) above += repostRowHeight(i);
    const double own = row.section == 0 && static_cast<std::size_t>(row.row) < reposts
                           ? repostRowHeight(static_cast<std::size_t>(row.row))
                           : 44;
    WallTableComments->layoutIfNeeded();
    WallTableComments->setContentOffset({0, above + own * currentRowOffsetComments});
    currentRowComments.reset();
    currentRowOffsetComments = 0;
}

double LikeUsersViewController::repostRowHeight(std::size_t index) const {
    auto rows = RepostRows::shared();
    if (!rows || index >= newsfeedsComments.size()) return kRepostRowHeight;
    return rows->heightForRepost(*newsfeedsComments[index], currentOrientation);
}

void LikeUsersViewController::tapAvatar(std::int64_t fromId) {
    auto screens = LinkScreens::shared();
    if (!screens) return;
    auto storage = APIStorage::sharedStorage();
    // Nothing opens for an author the cache does not hold.
    if (fromId >= 1) {
        if (auto user = storage->getUser(fromId)) screens->showWall(user, nullptr, view());
    } else if (auto group = storage->getGroup(-fromId)) {
        screens->showWall(nullptr, group, view());
    }
}

void LikeUsersViewController::BackButtonPressed() {
    people_header::goBack(*this);
}

void LikeUsersViewController::selectTab() {
    const int segment = tabs.BarViewSegment->selectedSegmentIndex();
    if (segment == 2) {
        WallTableComments->setHidden(false);
        table->setHidden(true);
        if (!newsfeedsCommentsLoading && newsfeedsComments.empty()) {
            newsfeedsCommentsendReached = false;
            requestReposts(std::nullopt, std::nullopt, 0, kPage);
        }
        WallTableComments->reloadData();
        return;
    }
    getGroupDict.clear();
    getGroupsArray.clear();
    totalGroupCount = 0;
    endReached = false;
    requestLikers(0);
    table->reloadData();
    table->setHidden(false);
    WallTableComments->setHidden(true);
}

// --- Answers

void LikeUsersViewController::likeListDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<likes_getList_req>();
    if (!request || request->type.asString() != object_type || request->owner_id.asInt64() != owner_id ||
        request->item_id.asInt64() != item_id)
        return;
    loading = false;
    auto answer = request->responseAs<likes_getList_res>();
    if (answer && request->offset.asInt64() == 0) {
        getGroupsUpdateTime = core::Clock::now();
        getGroupDict.clear();
        getGroupsArray.clear();
        totalGroupCount = answer->count.toInt();
    }
    if (answer && answer->users) {
        bool added = false;
        auto storage = APIStorage::sharedStorage();
        for (const auto& user : *answer->users) {
            if (!user) continue;
            const std::int64_t uid = user->uid.toInt64();
            if (getGroupDict.count(uid)) continue;
            auto canonical = storage->addUser(user);
            getGroupsArray.push_back(canonical);
            getGroupDict[uid] = canonical;
            added = true;
        }
        if (!added) endReached = true;
        if (table) table->reloadData();
    }
    if (table && pullToRefreshView) pullToRefreshView->reloadDidEnd(*table, getGroupsUpdateTime);
}

void LikeUsersViewController::newsCommentsDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<newsfeed_getComments_req>();
    if (!request) return;
    // Reposts of another post (another likers screen asked) are not this list's.
    if (request->reposts.asString() != postReference()) return;
    newsfeedsCommentsLoading = false;
    auto answer = request->responseAs<newsfeed_getComments_res>();
    if (answer && request->offset.isSet() && request->offset.asInt64() == 0) {
        newsfeedsCommentsUpdateTime = core::Clock::now();
        newsfeedsComments.clear();
        newsfeedsCommentsIds.clear();
    }
    if (answer && answer->items) {
        bool taken = false;
        auto storage = APIStorage::sharedStorage();
        if (answer->profiles)
            for (const auto& u : *answer->profiles) storage->addUser(u);
        if (answer->groups)
            for (const auto& g : *answer->groups) storage->addGroup(g);
        for (const auto& item : *answer->items) {
            if (!item || !item->post_object || !item->post_object->comments || !item->post_object->comments->list ||
                item->post_object->comments->list->empty())
                continue;
            const std::string key = item->source_id.toString() + "_" + item->post_object->id.toString();
            if (newsfeedsCommentsIds.count(key)) continue;
            newsfeedsCommentsIds[key] = item;
            newsfeedsComments.push_back(item);
            taken = true;
        }
        if (!taken) newsfeedsCommentsendReached = true;
    }
    if (WallTableComments) {
        WallTableComments->reloadData();
        pullToRefreshViewComments->reloadDidEnd(*WallTableComments, newsfeedsCommentsUpdateTime);
    }
}

// --- Tables

int LikeUsersViewController::numberOfSectionsInTableView(ui::TableView& t) { return &t == table.get() ? 1 : 2; }

int LikeUsersViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int section) {
    if (&t == table.get()) return static_cast<int>(getGroupsArray.size()) + 1;
    return section == 0 ? static_cast<int>(newsfeedsComments.size()) : 1;
}

double LikeUsersViewController::tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (&t == table.get()) return static_cast<std::size_t>(ip.row) < getGroupsArray.size() ? kLikerRowHeight : kLastRowHeight;
    return ip.section == 0 ? repostRowHeight(static_cast<std::size_t>(ip.row)) : 44;
}

ui::TableViewCellPtr LikeUsersViewController::lastRow(ui::TableView& t, double height, double spinnerY) {
    status_row::Style style;
    style.spinnerY = spinnerY;
    style.labelHeight = height;
    return status_row::dequeue(t, std::string("LoadingCell") + (height == 44 ? "44" : ""), style);
}

namespace {

void showStatus(ui::TableViewCell& cell, bool spinning, const std::string& text) { status_row::show(cell, spinning, text); }

}  // namespace

ui::TableViewCellPtr LikeUsersViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (&t == table.get()) {
        if (row < getGroupsArray.size()) {
            auto cell = std::dynamic_pointer_cast<GroupListCell>(t.dequeueReusableCellWithIdentifier(GroupListCell::kReuseIdentifier));
            if (!cell) {
                cell = GroupListCell::create();
                cell->prepare(0, 568);
            }
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
            cell->showUser(*getGroupsArray[row]);
            return cell;
        }
        auto cell = lastRow(t, kLastRowHeight, 15);
        const int held = static_cast<int>(getGroupsArray.size());
        if (endReached || (held >= totalGroupCount && !loading)) {
            const bool all = !friendsTab();
            showStatus(*cell, false,
                       MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
                           static_cast<std::int64_t>(held), localized(all ? "No men" : "No friend"),
                           localized(all ? "1 men" : "1 friend"), localized(all ? "2 men" : "2 friend"),
                           localized(all ? "3 men" : "3 friend")));
        } else {
            showStatus(*cell, true, "");
            if (!loading) requestLikers(held);
        }
        return cell;
    }
    if (ip.section == 0 && row < newsfeedsComments.size()) return repostCell(t, *newsfeedsComments[row]);
    auto cell = lastRow(t, 44, 12);
    if (!newsfeedsCommentsendReached || newsfeedsCommentsLoading) {
        showStatus(*cell, true, "");
        if (!newsfeedsCommentsLoading) {
            const std::int64_t d = newsfeedsComments.empty() ? 0 : newsfeedsComments.back()->date.toInt64();
            requestReposts(d - 1 - kRepostsWindow, d - 1, std::nullopt, std::nullopt);
        }
    } else {
        showStatus(*cell, false,
                   MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
                       static_cast<std::int64_t>(newsfeedsComments.size()), localized("No news"), localized("1 news"),
                       localized("2 news"), localized("3 news")));
    }
    return cell;
}

// A repost: its author's avatar and name, and its last comment.
ui::TableViewCellPtr LikeUsersViewController::repostCell(ui::TableView& t, const TamorNewsfeedComment& item) {
    if (auto rows = RepostRows::shared()) {
        std::weak_ptr<LikeUsersViewController> weak = std::static_pointer_cast<LikeUsersViewController>(shared_from_this());
        auto cell = rows->rowForRepost(t, item, [weak](std::int64_t fromId) {
            if (auto s = weak.lock()) s->tapAvatar(fromId);
        });
        if (cell) return cell;
    }
    auto cell = t.dequeueReusableCellWithIdentifier("RepostCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "RepostCell");
        auto avatar = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 40, 40});
        avatar->setTag(kRepostAvatarTag);
        auto name = std::make_shared<ui::Label>(ui::Rect{54, 6, 250, 20});
        name->setTag(kRepostNameTag);
        name->setFont(gfx::Font::boldSystemFont(15));
        name->setBackgroundColor(gfx::Color::clear());
        auto comment = std::make_shared<ui::Label>(ui::Rect{54, 28, 250, 38});
        comment->setTag(kRepostCommentTag);
        comment->setFont(gfx::Font::systemFont(14));
        comment->setNumberOfLines(2);
        comment->setBackgroundColor(gfx::Color::clear());
        for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{avatar, name, comment}) cell->contentView()->addSubview(v);
        auto line = std::make_shared<ui::View>(ui::Rect{0, kRepostRowHeight - 1, 568, 1});
        line->setBackgroundColor(gfx::Color::rgb255(224, 224, 224));
        line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(line);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
    }
    auto storage = APIStorage::sharedStorage();
    const auto& post = *item.post_object;
    const std::int64_t from = post.from_id.toInt64();
    std::string author, photo;
    if (from < 1) {
        if (auto group = storage->getGroup(-from)) {
            author = group->name.toString();
            photo = group->photo.toString();
        }
    } else if (auto user = storage->getUser(from)) {
        author = person_row::fullName(*user);
        photo = avatar_url::forScreen(*user);
    }
    auto avatar = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kRepostAvatarTag));
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kRepostNameTag));
    auto comment = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kRepostCommentTag));
    if (avatar) person_row::showAvatar(avatar, photo);
    if (name) name->setText(author);
    if (comment) comment->setText(post.comments->list->back()->text.toString());
    return cell;
}

void LikeUsersViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, true);
    const auto row = static_cast<std::size_t>(ip.row);
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(view());
    if (&t == table.get()) {
        if (row >= getGroupsArray.size()) return;
        auto user = APIStorage::sharedStorage()->addUser(getGroupsArray[row]);
        engine->showUser(user->uid.toInt64());
        return;
    }
    if (ip.section != 0 || row >= newsfeedsComments.size()) return;
    const auto& item = newsfeedsComments[row];
    if (item->type.toString() == "post")
        engine->showWallPostWithPidWithOwnerOrPostObject(item->post_object->id, item->source_id, item->post_object);
}

// --- Pull to refresh

void LikeUsersViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll == table.get()) pullToRefreshView->scrollViewWillBeginDragging(getGroupsUpdateTime);
    else if (&scroll == WallTableComments.get())
        pullToRefreshViewComments->scrollViewWillBeginDragging(newsfeedsCommentsUpdateTime);
}

void LikeUsersViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll == table.get()) pullToRefreshView->scrollViewDidScroll(scroll);
    else if (&scroll == WallTableComments.get()) pullToRefreshViewComments->scrollViewDidScroll(scroll);
}

void LikeUsersViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll == table.get()) {
        if (pullToRefreshView->scrollViewDidEndDragging(scroll)) requestLikers(0);
    } else if (&scroll == WallTableComments.get()) {
        if (!newsfeedsCommentsLoading && pullToRefreshViewComments->scrollViewDidEndDragging(scroll)) {
            newsfeedsCommentsendReached = false;
            requestReposts(std::nullopt, std::nullopt, 0, kPage);
        }
    }
}
