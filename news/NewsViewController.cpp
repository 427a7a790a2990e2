#include "news/NewsViewController.h"

#include <algorithm>
#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPost.h"
#include "news/NewsNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/ui/TabBar.h"
#include "storage/APIStorage.h"

namespace {

constexpr double kRefreshInterval = 60;
constexpr double kQuietBeforeRefresh = 600;
constexpr double kInsetAnimation = 0.2;
constexpr double kActiveDelay = 0.5;
constexpr std::int64_t kThirtyDays = 2592000;
constexpr std::int64_t kSixtyDays = 5184000;

std::string key(const TamorValue& first, const TamorValue& second) {
    return first.toString() + "_" + second.toString();
}

bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

std::int64_t signedInMember() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

// The request's offset: 0 marks a first page or a refresh; none marks an older page.
bool isFirstPage(const TamorParam& offset) { return offset.isSet() && offset.asInt64() == 0; }

}  // namespace

std::shared_ptr<NewsViewController> NewsViewController::create(std::shared_ptr<NewsFeedSource> source) {
    std::shared_ptr<NewsViewController> controller(new NewsViewController(std::move(source)));
    controller->init();
    return controller;
}

NewsViewController::NewsViewController(std::shared_ptr<NewsFeedSource> source) : source_(std::move(source)) {}

NewsViewController::~NewsViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    close();
    if (activeDelay_) core::RunLoop::main().cancelTimer(activeDelay_);
}

void NewsViewController::init() {
    auto& center = core::NotificationCenter::defaultCenter();
    std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());
    auto on = [&](const char* name, std::function<void(NewsViewController&, const core::Notification&)> handler) {
        center.addObserver(this, name, [weak, handler](const core::Notification& n) {
            if (auto self = weak.lock()) handler(*self, n);
        });
    };
    on(kNewsDidLoaded, [](NewsViewController& c, const core::Notification& n) { c.newsDidLoaded(n.objectAs<TamorRequest>()); });
    on(kNewsCommentsDidLoaded,
       [](NewsViewController& c, const core::Notification& n) { c.newsCommentsDidLoaded(n.objectAs<TamorRequest>()); });
    on(kFeedbackDidLoaded,
       [](NewsViewController& c, const core::Notification& n) { c.feedbackDidLoaded(n.objectAs<TamorRequest>()); });
    on(kWallPostAdded, [](NewsViewController& c, const core::Notification&) { c.wallPostAdded(); });
    on(kWallPostPerformDeleteFromWall, [](NewsViewController& c, const core::Notification& n) {
        c.wallPostPerformDeleteFromWall(n.objectAs<TamorPost>());
    });
    on(kNetworkAvailable, [](NewsViewController& c, const core::Notification&) { c.checkData(); });
    on(kApplicationDidBecomeActive, [](NewsViewController& c, const core::Notification&) { c.applicationDidBecomeActive(); });
    on(kUserBecomeOnline, [](NewsViewController& c, const core::Notification&) { c.userBecomeOnlineOrOffline(); });
    on(kUserBecomeOffline, [](NewsViewController& c, const core::Notification&) { c.userBecomeOnlineOrOffline(); });

    setTabBarItem(std::make_shared<ui::TabBarItem>(core::Strings::localized("NewsDock"), gfx::Image::named("DockNews"), 0));
    navBar()->setTag(2);
    setTitle(core::Strings::localized("NewsDock"));
    loading = true;
    sendNewsFirstPage();
    source_->loadUser(signedInMember());
    updateTimer_ = core::Timer::scheduled(kRefreshInterval, true, [weak] {
        if (auto self = weak.lock()) self->updateNews();
    });
}

// --- keys, order, heights ---

std::string NewsViewController::newsKey(const TamorNewsfeed& item) {
    // Photo and photo-tag items carry a post without an id: their date tells them apart.
    const auto& post = item.post_object;
    return key(item.source_id, post && !post->id.empty() ? post->id : item.date);
}

std::string NewsViewController::commentsKey(const TamorNewsfeedComment& item) {
    return key(item.source_id, item.post_object ? item.post_object->id : TamorValue());
}

std::string NewsViewController::feedbackKey(const TamorNotification& item) { return key(item.type, item.date); }

bool NewsViewController::newsDateComparator(const std::shared_ptr<TamorNewsfeed>& a,
                                            const std::shared_ptr<TamorNewsfeed>& b) {
    return a->date.toDouble() > b->date.toDouble();
}

double NewsViewController::newsRowHeight(const TamorPost& post, int orientation) {
    const bool landscape = isLandscape(orientation);
    const double height = landscape ? post.heightLandscape : post.heightPortrait;
    const auto& full = landscape ? post.sizeText.landscapeSize : post.sizeText.portraitSize;
    const auto& cut = landscape ? post.sizeText.landscapeSizeTruncated : post.sizeText.portraitSizeTruncated;
    if (!post.expanded && cut.height != 0) return height - full.height + cut.height + 17;
    return height;
}

bool NewsViewController::isShownFeedbackType(const std::string& type) {
    if (type.empty()) return true;
    if (type.rfind("like_", 0) == 0 || type.rfind("comment_", 0) == 0) return true;
    return type == "wall" || type == "follow" || type == "friend_accepted" || type == "reply_comment" ||
           type == "reply_topic";
}

// --- requests ---

void NewsViewController::sendNewsFirstPage() {
    source_->loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(std::nullopt, 0, 20, std::nullopt, std::nullopt);
}

void NewsViewController::sendNewsRefresh() {
    source_->loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime("1", 0, 50, std::nullopt, std::nullopt);
}

void NewsViewController::sendCommentsFirstPage() {
    source_->loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(std::nullopt, std::nullopt, 0, 20);
}

void NewsViewController::sendFeedbackFirstPage() {
    const double now = core::Clock::now();
    source_->loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(
        static_cast<std::int64_t>(now - 1 - kSixtyDays), static_cast<std::int64_t>(now - 1), 0, 50);
}

void NewsViewController::sendRefresh(NewsList list) {
    switch (list) {
        case NewsList::News: sendNewsRefresh(); break;
        case NewsList::Comments: sendCommentsFirstPage(); break;
        case NewsList::Feedback: sendFeedbackFirstPage(); break;
    }
}

void NewsViewController::loadOlderPage(NewsList list) {
    // An empty list has no oldest item to measure from (its first load failed): it asks for
    // its first page again instead.
    switch (list) {
        case NewsList::News:
            if (loading) return;
            if (newsfeeds.empty()) {
                sendNewsFirstPage();
            } else {
                const std::int64_t date = newsfeeds.back()->date.toInt64();
                source_->loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(std::nullopt, std::nullopt, 20,
                                                                                 date - 1 - kThirtyDays, date - 1);
            }
            loading = true;
            break;
        case NewsList::Comments:
            if (newsfeedsCommentsLoading) return;
            if (newsfeedsComments.empty()) {
                sendCommentsFirstPage();
            } else {
                const std::int64_t date = newsfeedsComments.back()->date.toInt64();
                source_->loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(date - 1 - kThirtyDays, date - 1,
                                                                                  std::nullopt, std::nullopt);
            }
            newsfeedsCommentsLoading = true;
            break;
        case NewsList::Feedback:
            if (feedbackLoading) return;
            if (feedbacks.empty()) {
                sendFeedbackFirstPage();
            } else {
                const std::int64_t date = feedbacks.back()->date.toInt64();
                source_->loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(date - 1 - kSixtyDays, date - 1,
                                                                              std::nullopt, 50);
            }
            feedbackLoading = true;
            break;
    }
}

// --- events ---

void NewsViewController::checkData() {
    source_->loadUser(signedInMember());
    if (newsfeeds.empty() && !loading) {
        loading = true;
        sendNewsFirstPage();
        setHeaderStatus(NewsList::News, 3);
    }
    endReached = false;
    if (selectedSegment == 1) {
        if (!feedbackLoading && feedbacks.empty()) {
            feedbackLoading = true;
            feedbackEndReached = false;
            setHeaderStatus(NewsList::Feedback, 3);
            sendFeedbackFirstPage();
        }
        source_->setNotificationsAsViewed();
        reload(NewsList::Feedback);
    } else if (selectedSegment == 2) {
        if (!newsfeedsCommentsLoading && newsfeedsComments.empty()) {
            newsfeedsCommentsLoading = true;
            setHeaderStatus(NewsList::Comments, 3);
            newsfeedsCommentsendReached = false;
            sendCommentsFirstPage();
        }
        reload(NewsList::Comments);
    }
}

void NewsViewController::updateNews() {
    if (newsfeedsUpdateTime >= core::Clock::now() - kQuietBeforeRefresh) return;
    if (loading) return;
    sendNewsRefresh();
    loading = true;
    setHeaderStatus(NewsList::News, 3);
}

void NewsViewController::applicationDidBecomeActive() {
    if (activeDelay_) core::RunLoop::main().cancelTimer(activeDelay_);
    std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());
    activeDelay_ = core::RunLoop::main().addTimer(kActiveDelay, 0, [weak] {
        if (auto self = weak.lock()) {
            self->activeDelay_ = 0;
            self->checkData();
        }
    });
}

void NewsViewController::wallPostAdded() { sendNewsRefresh(); }

void NewsViewController::wallPostPerformDeleteFromWall(const std::shared_ptr<TamorPost>& post) {
    if (!post) return;
    // Feed items are keyed by the wall they stand on, which for a post written on another
    // member's wall is not its author.
    const TamorValue& wall = post->to_id.empty() ? post->from_id : post->to_id;
    auto it = newsfeedsIds.find(key(wall, post->id));
    if (it == newsfeedsIds.end()) return;
    auto held = std::find(newsfeeds.begin(), newsfeeds.end(), it->second);
    if (held == newsfeeds.end()) return;
    newsfeeds.erase(held);
    newsfeedsIds.erase(it);
    reload(NewsList::News);
}

void NewsViewController::userBecomeOnlineOrOffline() {
    if (selectedSegment == 0) reload(NewsList::News);
    else if (selectedSegment == 2) reload(NewsList::Comments);
}

void NewsViewController::close() {
    if (updateTimer_) updateTimer_->invalidate();
    updateTimer_.reset();
}

// --- merging ---

void NewsViewController::newsDidLoaded(const std::shared_ptr<TamorRequest>& request) {
    loading = false;
    auto sent = std::dynamic_pointer_cast<newsfeed_get_req>(request);
    if (!sent) return;
    auto answer = sent->responseAs<newsfeed_get_res>();
    if (answer && isFirstPage(sent->offset)) newsfeedsUpdateTime = core::Clock::now();
    double shift = 0;
    if (answer && answer->items) {
        const auto& items = *answer->items;
        // A refresh that shares no item with what is held does not join on to it: it starts
        // the feed afresh, from the top.
        if (sent->offset.isSet() && sent->from.isSet() && !items.empty()) {
            const bool joins = std::any_of(items.begin(), items.end(),
                                           [&](const auto& item) { return newsfeedsIds.count(newsKey(*item)) != 0; });
            if (!joins) {
                sent->from.clear();
                newsfeedsIds.clear();
                newsfeeds.clear();
                reload(NewsList::News);
                if (auto display = display_.lock()) display->setContentOffsetY(NewsList::News, 0);
            }
        }
        const std::shared_ptr<TamorNewsfeed> top = newsfeeds.empty() ? nullptr : newsfeeds.front();
        bool added = false;
        for (const auto& item : items) {
            const std::string k = newsKey(*item);
            auto known = newsfeedsIds.find(k);
            if (known != newsfeedsIds.end()) {
                auto& held = known->second->post_object;
                if (held && item->post_object) {
                    held->comments = item->post_object->comments;
                    held->likes = item->post_object->likes;
                }
                continue;
            }
            newsfeedsIds[k] = item;
            newsfeeds.push_back(item);
            added = true;
            if (top && item->date.toDouble() > top->date.toDouble() && item->post_object)
                shift += newsRowHeight(*item->post_object, currentOrientation);
        }
        if (added) std::stable_sort(newsfeeds.begin(), newsfeeds.end(), newsDateComparator);
        else if (!sent->from.isSet()) endReached = true;
    }
    auto display = display_.lock();
    const double before = display ? display->contentOffsetY(NewsList::News) : 0;
    reload(NewsList::News);
    // Rows inserted above the top row push the content down by their height: the member
    // keeps seeing the same rows.
    if (display && answer && sent->offset.isSet() && sent->from.isSet() && shift != 0)
        display->setContentOffsetY(NewsList::News, before + shift);
    finishLoading(NewsList::News);
}

void NewsViewController::newsCommentsDidLoaded(const std::shared_ptr<TamorRequest>& request) {
    newsfeedsCommentsLoading = false;
    auto sent = std::dynamic_pointer_cast<newsfeed_getComments_req>(request);
    auto answer = sent ? sent->responseAs<newsfeed_getComments_res>() : nullptr;
    if (answer && isFirstPage(sent->offset)) {
        newsfeedsCommentsUpdateTime = core::Clock::now();
        newsfeedsComments.clear();
        newsfeedsCommentsIds.clear();
    }
    if (answer && answer->items) {
        bool added = false;
        for (const auto& item : *answer->items) {
            const auto& post = item->post_object;
            if (!post || !post->comments || !post->comments->list || post->comments->list->empty()) continue;
            const std::string k = commentsKey(*item);
            if (newsfeedsCommentsIds.count(k)) continue;
            newsfeedsCommentsIds[k] = item;
            newsfeedsComments.push_back(item);
            added = true;
        }
        if (!added) newsfeedsCommentsendReached = true;
    } else {
        newsfeedsCommentsendReached = true;
    }
    reload(NewsList::Comments);
    finishLoading(NewsList::Comments);
}

void NewsViewController::feedbackDidLoaded(const std::shared_ptr<TamorRequest>& request) {
    feedbackLoading = false;
    auto sent = std::dynamic_pointer_cast<notifications_get_req>(request);
    auto answer = sent ? sent->responseAs<notifications_get_res>() : nullptr;
    if (answer && isFirstPage(sent->offset)) {
        feedbackUpdateTime = core::Clock::now();
        feedbacks.clear();
        feedbacksFiltered.clear();
        feedbacksIds.clear();
    }
    if (answer && answer->items) {
        bool shown = false;
        for (const auto& item : *answer->items) {
            const std::string k = feedbackKey(*item);
            if (feedbacksIds.count(k)) continue;
            feedbacks.push_back(item);
            feedbacksIds[k] = item;
            if (isShownFeedbackType(item->type.toString())) {
                feedbacksFiltered.push_back(item);
                shown = true;
            }
        }
        if (!shown) feedbackEndReached = true;
    }
    reload(NewsList::Feedback);
    finishLoading(NewsList::Feedback);
}

// --- headers and drags ---

NewsRefreshHeader& NewsViewController::header(NewsList list) {
    switch (list) {
        case NewsList::Comments: return pullToRefreshViewComments;
        case NewsList::Feedback: return pullToRefreshViewFeedback;
        case NewsList::News: break;
    }
    return pullToRefreshView;
}

double NewsViewController::updateTime(NewsList list) const {
    switch (list) {
        case NewsList::Comments: return newsfeedsCommentsUpdateTime;
        case NewsList::Feedback: return feedbackUpdateTime;
        case NewsList::News: break;
    }
    return newsfeedsUpdateTime;
}

void NewsViewController::setHeaderStatus(NewsList list, int status) {
    header(list).status = status;
    if (auto display = display_.lock()) display->showHeader(list);
}

void NewsViewController::reload(NewsList list) {
    if (auto display = display_.lock()) display->reloadList(list);
}

void NewsViewController::finishLoading(NewsList list) {
    setHeaderStatus(list, 4);
    std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());
    auto done = [weak, list] {
        if (auto self = weak.lock()) {
            self->header(list).updateTime = self->updateTime(list);
            self->setHeaderStatus(list, 1);
        }
    };
    if (auto display = display_.lock()) {
        display->animateTopInset(list, 0, kInsetAnimation, done);
        return;
    }
    // Without tables the header still waits the animation's time before it shows the hint.
    core::RunLoop::main().addTimer(kInsetAnimation, 0, done);
}

void NewsViewController::scrollViewWillBeginDragging(NewsList list) {
    header(list).updateTime = updateTime(list);
    if (auto display = display_.lock()) display->showHeader(list);
}

void NewsViewController::scrollViewDidScroll(NewsList list, double contentOffsetY) {
    auto& h = header(list);
    if (h.status == 3) return;
    setHeaderStatus(list, contentOffsetY < -NewsRefreshHeader::kHeight ? 2 : 1);
}

void NewsViewController::scrollViewDidEndDragging(NewsList list, double contentOffsetY) {
    auto& h = header(list);
    if (h.status == 3 || contentOffsetY >= -NewsRefreshHeader::kHeight) return;
    if (auto display = display_.lock()) display->animateTopInset(list, NewsRefreshHeader::kHeight, kInsetAnimation, nullptr);
    setHeaderStatus(list, 3);
    sendRefresh(list);
    switch (list) {
        case NewsList::News:
            loading = true;
            endReached = false;
            break;
        case NewsList::Comments:
            newsfeedsCommentsLoading = true;
            newsfeedsCommentsendReached = false;
            break;
        case NewsList::Feedback:
            feedbackLoading = true;
            feedbackEndReached = false;
            break;
    }
}
