#include "news/NewsSearchViewController.h"

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/model/TamorPost.h"
#include "SDK/util/TamorUtilities.h"
#include "news/CommentsViewController.h"
#include "news/NewsListFrame.h"
#include "news/NewsPostAuthor.h"
#include "news/NewsRows.h"
#include "news/NewsViewController.h"
#include "news/WallViewCellWithComment.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "views/UIButtonCustom.h"

namespace {

std::string postKey(const TamorPost& post) { return post.from_id.toString() + "_" + post.id.toString(); }

// The header names what was searched: a second hashtag replaces the list, and the header with it.
std::string searchTitle(const std::string& text) {
    std::string title = core::Strings::localized("Search post");
    if (auto at = title.find("%@"); at != std::string::npos) title.replace(at, 2, text);
    return title;
}

}  // namespace

std::shared_ptr<NewsSearchViewController> NewsSearchViewController::initWithString(const std::string& text) {
    auto screen = std::shared_ptr<NewsSearchViewController>(new NewsSearchViewController());
    screen->guid = TamorUtilities::generateGUID();
    screen->q = text;
    screen->setTitle(text);
    screen->searchNewsForStringWithOffsetAndCountWithStartTimeAndEndTimeAndLastId(text, 0, kPageSize, {}, {}, {});
    return screen;
}

NewsSearchViewController::~NewsSearchViewController() {
    if (WallTable) {
        WallTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        WallTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void NewsSearchViewController::setString(const std::string& text) {
    newsfeeds.clear();
    newsfeedsIds.clear();
    q = text;
    setTitle(text);
    if (isViewLoaded()) setTitleHeader(searchTitle(text));
    endReached = false;
    searchNewsForStringWithOffsetAndCountWithStartTimeAndEndTimeAndLastId(text, 0, kPageSize, {}, {}, {});
    if (WallTable) WallTable->reloadData();
}

bool NewsSearchViewController::comparePostsByDateDescending(const std::shared_ptr<TamorPost>& a,
                                                            const std::shared_ptr<TamorPost>& b) {
    return a->date.toDouble() > b->date.toDouble();
}

double NewsSearchViewController::rowHeight(const TamorPost& post, int orientation) {
    return NewsViewController::newsRowHeight(post, orientation);
}

void NewsSearchViewController::searchNewsForStringWithOffsetAndCountWithStartTimeAndEndTimeAndLastId(
    const std::string& text, const TamorValue& offset, const TamorValue& count, const TamorValue& startTime,
    const TamorValue& endTime, const TamorValue& lastId) {
    loading = true;
    auto request = std::make_shared<newsfeed_search_req>();
    if (!startTime.empty()) request->start_time = startTime.json();
    if (!endTime.empty()) request->end_time = endTime.json();
    if (!offset.empty()) request->offset = offset.json();
    if (!count.empty()) request->count = count.json();
    if (!lastId.empty()) request->start_id = lastId.json();
    request->extended = 1;
    request->q = text;
    std::weak_ptr<NewsSearchViewController> weak =
        std::static_pointer_cast<NewsSearchViewController>(shared_from_this());
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        if (auto me = weak.lock()) me->searchDidFinish(r);
    });
    request->setDidFailedBlock([weak](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        if (auto me = weak.lock()) me->searchDidFail();
    });
    auto api = TamorAPIController::Instance();
    api->sendRequest(request);
    api->bindRequestToGuid(request, guid);
}

void NewsSearchViewController::searchDidFinish(const std::shared_ptr<TamorRequest>& request) {
    loading = false;
    auto sent = std::dynamic_pointer_cast<newsfeed_search_req>(request);
    auto answer = sent ? sent->responseAs<newsfeed_search_res>() : nullptr;
    if (answer) {
        auto storage = APIStorage::sharedStorage();
        if (answer->profiles)
            for (const auto& user : *answer->profiles) storage->addUser(user);
        if (answer->groups)
            for (const auto& group : *answer->groups) storage->addGroup(group);
    }
    if (sent && sent->offset.isSet() && sent->offset.asInt64() == 0) {
        newsfeedsUpdateTime = core::Clock::now();
        newsfeeds.clear();
        newsfeedsIds.clear();
    }
    if (answer && answer->items) {
        nw_offset = answer->nw_offset;
        bool added = false;
        for (const auto& post : *answer->items) {
            if (!post) continue;
            const std::string key = postKey(*post);
            if (newsfeedsIds.count(key)) continue;
            newsfeedsIds[key] = post;
            newsfeeds.push_back(post);
            added = true;
        }
        if (added) std::stable_sort(newsfeeds.begin(), newsfeeds.end(), comparePostsByDateDescending);
        // A page without a next offset is the last: asking on without one would start over
        // from the first page and never end.
        if (!added || nw_offset.empty()) endReached = true;
    }
    if (WallTable) WallTable->reloadData();
    finishHeader();
}

// A failed search ends its header as an answer does, so a failed refresh does not leave the
// list held open with the spinner running.
void NewsSearchViewController::searchDidFail() {
    loading = false;
    if (WallTable) WallTable->reloadData();
    finishHeader();
}

void NewsSearchViewController::finishHeader() {
    if (!pullToRefreshView || !WallTable) return;
    pullToRefreshView->setStatus(PullToRefreshView::StatusLoadingToo);
    pullToRefreshView->reloadDidEnd(*WallTable, newsfeedsUpdateTime);
}

// --- View

void NewsSearchViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<NewsSearchViewController>(shared_from_this());
    WallTable = news_list::makeTable(*view(), me, me);
    std::weak_ptr<NewsSearchViewController> weak = me;
    BackButton = news_list::makeBackButton([weak] {
        if (auto screen = weak.lock()) screen->BackButtonPressed();
    });
}

void NewsSearchViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    if (auto nav = navigationController(); nav && nav->isNavigationBarHidden()) nav->setNavigationBarHiddenAnimated(false, true);
    navigationItem()->setHidesBackButton(true);
    setTitleHeader(searchTitle(q));
    news_list::showBackButton(*this, BackButton);
    news_rows::addBackdrop(*WallTable, view()->bounds().width());
    WallTable->setExclusiveTouch(true);
    WallTable->setBounces(true);
    pullToRefreshView = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    pullToRefreshView->setFrame({0, -60, view()->bounds().width(), 60});
    pullToRefreshView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    WallTable->addSubview(pullToRefreshView);
    WallTable->reloadData();
    if (loading) pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
}

void NewsSearchViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    currentOrientation = news_rows::statusBarOrientationNumber();
    if (WallTable) WallTable->reloadData();
    willAnimateRotationToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

unsigned NewsSearchViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

void NewsSearchViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    CContainerViewController::willRotateToInterfaceOrientationDuration(o, duration);
    if (!WallTable) return;
    const double offset = WallTable->contentOffset().y;
    std::optional<ui::IndexPath> best;
    ui::Rect bestFrame;
    for (const auto& ip : WallTable->indexPathsForVisibleRows()) {
        const ui::Rect f = WallTable->rectForRowAtIndexPath(ip);
        if (f.y() + f.height() <= offset) continue;
        if (!best || f.y() < bestFrame.y()) {
            best = ip;
            bestFrame = f;
        }
    }
    currentRow = best;
    currentRowOffset = best && bestFrame.height() > 0 ? (offset - bestFrame.y()) / bestFrame.height() : 0;
    currentOrientation = news_rows::orientationNumber(o);
    WallTable->reloadData();
}

void NewsSearchViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!WallTable) return;
    ui::View::animateWithDurationAnimations(duration,
                                            [&] { news_list::layoutBackAndTable(*BackButton, *WallTable, *view(), o); });
    if (!currentRow) return;
    double y0 = 0, h = news_rows::kLoadingRowHeight;
    const std::size_t before = currentRow->section == 1 ? newsfeeds.size() : static_cast<std::size_t>(currentRow->row);
    for (std::size_t i = 0; i < before && i < newsfeeds.size(); ++i) y0 += rowHeight(*newsfeeds[i], currentOrientation);
    if (currentRow->section == 0 && static_cast<std::size_t>(currentRow->row) < newsfeeds.size())
        h = rowHeight(*newsfeeds[static_cast<std::size_t>(currentRow->row)], currentOrientation);
    WallTable->setContentOffset({0, y0 + currentRowOffset * h});
    WallTable->removeAllAnimations();
    currentRow.reset();
    currentRowOffset = 0;
}

void NewsSearchViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- Table

int NewsSearchViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    return section == 0 ? static_cast<int>(newsfeeds.size()) : 1;
}

double NewsSearchViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section == 1 || static_cast<std::size_t>(ip.row) >= newsfeeds.size()) return news_rows::kLoadingRowHeight;
    return rowHeight(*newsfeeds[static_cast<std::size_t>(ip.row)], currentOrientation);
}

ui::TableViewCellPtr NewsSearchViewController::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const bool animations = ui::View::areAnimationsEnabled();
    ui::View::setAnimationsEnabled(false);
    ui::TableViewCellPtr result;
    if (ip.section == 0 && static_cast<std::size_t>(ip.row) < newsfeeds.size()) {
        auto cell = std::dynamic_pointer_cast<WallViewCell>(table.dequeueReusableCellWithIdentifier(WallViewCell::kReuseIdentifier));
        if (!cell) {
            cell = WallViewCell::create();
            std::weak_ptr<NewsSearchViewController> weak =
                std::static_pointer_cast<NewsSearchViewController>(shared_from_this());
            cell->avatar1Image->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
                auto me = weak.lock();
                auto view = g.view();
                if (me && view && g.state() == ui::GestureRecognizer::Recognized) me->tapAvatar(*view);
            }));
        }
        const auto& post = newsfeeds[static_cast<std::size_t>(ip.row)];
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        fillPostAuthor(*cell, post->from_id.toInt64());
        cell->setPost(post);
        result = cell;
    } else {
        auto cell = news_rows::loadingCell(table, false);
        if (!endReached || loading) {
            news_rows::showLoading(*cell);
            if (!loading) {
                const TamorValue lastId = newsfeeds.empty() ? TamorValue() : newsfeeds.back()->id;
                searchNewsForStringWithOffsetAndCountWithStartTimeAndEndTimeAndLastId(q, nw_offset, kPageSize, {}, {}, lastId);
            }
        } else {
            news_rows::showText(*cell, news_rows::countText(static_cast<std::int64_t>(newsfeeds.size()), "No news", "1 news",
                                                            "2 news", "3 news"));
        }
        result = cell;
    }
    ui::View::setAnimationsEnabled(animations);
    return result;
}

void NewsSearchViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                         const ui::IndexPath&) {
    cell.removeAllAnimations();
}

void NewsSearchViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0 && static_cast<std::size_t>(ip.row) < newsfeeds.size()) {
        const auto& post = newsfeeds[static_cast<std::size_t>(ip.row)];
        auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(post, nullptr, nullptr);
        if (!screen) screen = CommentsViewController::initWithPost(post);
        if (auto comments = std::dynamic_pointer_cast<CommentsViewController>(screen))
            comments->delegate = std::static_pointer_cast<CommentsViewControllerDelegate>(
                std::static_pointer_cast<NewsSearchViewController>(shared_from_this()));
        news_rows::openScreen(screen, std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    }
    table.deselectRowAtIndexPathAnimated(ip, false);
}

void NewsSearchViewController::tapAvatar(ui::View& avatar) { news_rows::openWall(avatar.tag(), view()); }

void NewsSearchViewController::postLikeCountDidChanged(const std::shared_ptr<TamorPost>&) {
    if (WallTable) WallTable->reloadData();
}

void NewsSearchViewController::postCommentCountDidChanged(const std::shared_ptr<TamorPost>&) {
    if (WallTable) WallTable->reloadData();
}

// --- Pull to refresh

void NewsSearchViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (&scroll != WallTable.get() || !pullToRefreshView) return;
    if (pullToRefreshView->currentStatus() == PullToRefreshView::StatusLoading) return;
    pullToRefreshView->setStatus(scroll.contentOffset().y < -PullToRefreshView::kLoadingInset ? PullToRefreshView::StatusRelease
                                                                                              : PullToRefreshView::StatusPull);
}

void NewsSearchViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    if (&scroll != WallTable.get() || !pullToRefreshView) return;
    pullToRefreshView->setUpdateTime(newsfeedsUpdateTime);
}

void NewsSearchViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    if (&scroll != WallTable.get() || !pullToRefreshView) return;
    if (pullToRefreshView->currentStatus() == PullToRefreshView::StatusLoading ||
        scroll.contentOffset().y >= -PullToRefreshView::kLoadingInset)
        return;
    std::weak_ptr<ui::TableView> weak = WallTable;
    ui::View::animateWithDurationAnimations(PullToRefreshView::kInsetAnimationDuration, [weak] {
        if (auto table = weak.lock()) {
            ui::EdgeInsets inset = table->contentInset();
            inset.top = PullToRefreshView::kLoadingInset;
            table->setContentInset(inset);
        }
    });
    pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    searchNewsForStringWithOffsetAndCountWithStartTimeAndEndTimeAndLastId(q, 0, kPageSize, {}, {}, {});
    endReached = false;
}
