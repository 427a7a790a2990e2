#include "news/CommentsViewController.h"

#include <algorithm>
#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/VideoMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/util/TamorUtilities.h"
#include "news/CommentsServices.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "storage/APIStorage.h"

namespace {

constexpr double kRefreshAnimationDuration = 0.2;
constexpr double kAuthorRowHeight = 59;
constexpr double kNoCommentsRowHeight = 50;

// The page a finished comments request carries: its offset and, when it was answered, the
// answer. An answer with a service error counts as none, so that a refused page never empties
// the list the member is reading.
template <class Request, class Response>
bool readPage(const std::shared_ptr<TamorRequest>& request, std::int64_t& offset,
              std::shared_ptr<Response>& response) {
    auto typed = std::dynamic_pointer_cast<Request>(request);
    if (!typed) return false;
    offset = typed->offset.asInt64();
    response = typed->template responseAs<Response>();
    if (response && !response->isSuccess()) response.reset();
    return true;
}

}  // namespace

CommentsViewController::CommentsViewController() {
    if (core::Device::isTablet()) {
        keyboardP = 264;
        keyboardL = 352;
    }
    currentOrientation = core::Device::orientation();
    guid = TamorUtilities::generateGUID();
}

void CommentsViewController::observe(const char* name,
                                     void (CommentsViewController::*handler)(const core::Notification&)) {
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    core::NotificationCenter::defaultCenter().addObserver(this, name, [weak, handler](const core::Notification& n) {
        if (auto screen = weak.lock()) ((*screen).*handler)(n);
    });
}

// What every kind of screen hears: the authors' online marks and like counts.
void CommentsViewController::observeCommonNotifications() {
    observe(kUserBecomeOnline, &CommentsViewController::userBecomeOnline);
    observe(kUserBecomeOffline, &CommentsViewController::userBecomeOffline);
    observe(commentnotes::kLikeListDidLoaded, &CommentsViewController::likeListDidLoaded);
}

std::shared_ptr<CommentsViewController> CommentsViewController::initWithPost(const std::shared_ptr<TamorPost>& post) {
    std::shared_ptr<CommentsViewController> screen(new CommentsViewController());
    screen->currentPost_ = post;
    screen->observeCommonNotifications();
    screen->observe(commentnotes::kWallCommentsDidLoaded, &CommentsViewController::wallCommentsDidLoaded);
    screen->observe(commentnotes::kWallCommentAdded, &CommentsViewController::wallCommentAdded);
    screen->observe(commentnotes::kPollInfoDidLoaded, &CommentsViewController::pollInfoDidLoaded);
    screen->requestCommentsPage(0);
    // The poll of the post's first poll attachment, asked for afresh: the post carries it as it
    // was when the list was loaded. A repost's poll belongs to the original's wall.
    if (post && post->attachments) {
        for (const auto& attachment : *post->attachments) {
            if (!attachment || !attachment->poll) continue;
            screen->poll = attachment->poll;
            if (screen->poll->owner_id.empty())
                screen->poll->owner_id = post->cpy_owner_id.empty() ? post->to_id : post->cpy_owner_id;
            CommentsServices::shared()->loadPollInfoWithIdAndOwnerId(screen->poll->poll_id, screen->poll->owner_id);
            break;
        }
    }
    return screen;
}

std::shared_ptr<CommentsViewController> CommentsViewController::initWithPhoto(
    const std::shared_ptr<TamorPhoto>& photo) {
    std::shared_ptr<CommentsViewController> screen(new CommentsViewController());
    screen->currentPhoto_ = photo;
    screen->observeCommonNotifications();
    screen->observe(commentnotes::kPhotosCommentsDidLoaded, &CommentsViewController::photosCommentsDidLoaded);
    screen->observe(commentnotes::kPhotoCommentAdded, &CommentsViewController::wallCommentAdded);
    screen->requestCommentsPage(0);
    return screen;
}

std::shared_ptr<CommentsViewController> CommentsViewController::initWithVideo(
    const std::shared_ptr<TamorVideo>& video) {
    std::shared_ptr<CommentsViewController> screen(new CommentsViewController());
    screen->currentVideo_ = video;
    screen->observeCommonNotifications();
    screen->updateVideoHeight();
    screen->requestCommentsPage(0);
    screen->loadVideoLikes();
    return screen;
}

CommentsViewController::~CommentsViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
}

// --- Requests

void CommentsViewController::requestCommentsPage(int offset) {
    std::shared_ptr<TamorRequest> request;
    if (currentPost_) {
        request = CommentsServices::shared()->loadWallCommentsForPidAndOwnerWithOffsetAndCount(
            currentPost_->id, currentPost_->to_id, offset, kPageSize);
    } else if (currentPhoto_) {
        request = CommentsServices::shared()->loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(
            currentPhoto_->pid, currentPhoto_->owner_id, offset, kPageSize);
    } else if (currentVideo_) {
        request = loadVideoCommentsForVidAndOwnerWithOffsetAndCount(currentVideo_->vid, currentVideo_->owner_id, offset,
                                                                    kPageSize);
    }
    if (!request) return;
    TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    awaitedPageOffset_ = offset;
    loading = true;
}

void CommentsViewController::requestLikeCount() {
    if (currentPost_ || currentPhoto_) {
        const bool post = currentPost_ != nullptr;
        auto request = CommentsServices::shared()->loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
            post ? currentPost_->id : currentPhoto_->pid, post ? currentPost_->to_id : currentPhoto_->owner_id,
            post ? "post" : "photo", 0, 1, false);
        if (request) TamorAPIController::Instance()->bindRequestToGuid(request, guid);
    } else if (currentVideo_) {
        loadVideoLikes();
    }
}

bool CommentsViewController::moreCanBeFetched() const {
    return !endReached && (static_cast<std::int64_t>(comments.size()) < totalCommentsCount || loading);
}

bool CommentsViewController::pagingRowPresent() const {
    return !reloading && (moreCanBeFetched() || totalCommentsCount == 0);
}

void CommentsViewController::loadOlderComments() {
    if (endReached || loading || static_cast<std::int64_t>(comments.size()) >= totalCommentsCount) return;
    requestCommentsPage(static_cast<int>(comments.size()));
    if (table && table->numberOfRowsInSection(1) == 1)
        table->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath::indexPathForRowInSection(0, 1)}, ui::TableViewRowAnimation::Fade);
}

// --- Merging a page

void CommentsViewController::wallCommentsDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    mergeCommentsRequest(request);
}

void CommentsViewController::photosCommentsDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<TamorRequest>();
    if (!request || request->senderGUID != guid) return;
    mergeCommentsRequest(request);
}

void CommentsViewController::mergeCommentsRequest(const std::shared_ptr<TamorRequest>& request) {
    std::int64_t offset = 0;
    std::shared_ptr<wall_getComments_res> wall;
    std::shared_ptr<photos_getComments_res> photo;
    std::shared_ptr<video_getComments_res> video;
    const TamorValue* count = nullptr;
    const TamorList<TamorComment>* list = nullptr;
    if (readPage<wall_getComments_req>(request, offset, wall)) {
        if (wall) count = &wall->count, list = &wall->comments;
    } else if (readPage<photos_getComments_req>(request, offset, photo)) {
        if (photo) count = &photo->count, list = &photo->comments;
    } else if (readPage<video_getComments_req>(request, offset, video)) {
        if (video) count = &video->count, list = &video->comments;
    } else {
        return;
    }
    if (offset != awaitedPageOffset_) return;
    awaitedPageOffset_ = -1;
    mergeCommentsPage(offset, count, list, count != nullptr);
}

void CommentsViewController::mergeCommentsPage(std::int64_t offset, const TamorValue* count,
                                               const TamorList<TamorComment>* pageComments, bool hasResponse) {
    loading = false;
    reloading = false;

    if (hasResponse && offset == 0) {
        commentsUpdateTime = core::Clock::now();
        comments.clear();
        commentCids.clear();
        totalCommentsCount = count ? count->toInt() : 0;
        if (currentPost_) {
            if (!currentPost_->comments) currentPost_->comments = std::make_shared<TamorComments>();
            currentPost_->comments->count = totalCommentsCount;
            if (auto d = delegate.lock()) d->postCommentCountDidChanged(currentPost_);
        }
    }

    double added = 0;
    if (hasResponse && pageComments && *pageComments) {
        bool anyNew = false;
        for (const auto& comment : **pageComments) {
            if (!comment) continue;
            if (!comment->cid.empty()) {
                if (commentCids.count(comment->cid.toInt64())) continue;
                commentCids[comment->cid.toInt64()] = comment;
            }
            comments.push_back(comment);
            anyNew = true;
            added += isPortrait() ? comment->heightPortrait : comment->heightLandscape;
        }
        if (!anyNew) endReached = true;
    }

    reloadTable();
    if (!table) return;
    placePullToRefreshView();
    pullToRefreshView->setStatus(PullToRefreshView::StatusLoadingToo);
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    ui::View::animateWithDurationAnimationsCompletion(
        kRefreshAnimationDuration, [this] { table->setContentInset(ui::EdgeInsets{0, 0, 0, 0}); },
        [weak](bool) {
            auto screen = weak.lock();
            if (!screen || !screen->pullToRefreshView) return;
            screen->pullToRefreshView->setStatus(PullToRefreshView::StatusPull);
            screen->pullToRefreshView->setUpdateTime(screen->commentsUpdateTime);
        });

    const double tableHeight = table->bounds().size.height;
    if (hasResponse && offset != 0 && added != 0) {
        // Older comments went in above the rows on screen: keep those rows where they were.
        ui::Point p = table->contentOffset();
        p.y += added;
        if (endReached || static_cast<std::int64_t>(comments.size()) >= totalCommentsCount) p.y -= kPagingRowHeight;
        const double contentHeight = table->contentSize().height;
        if (p.y + tableHeight > contentHeight) p.y = contentHeight > tableHeight ? contentHeight - tableHeight : 0;
        table->setContentOffset(p);
    }
    if (hasResponse && added != 0 && scrollToDown && offset == 0) {
        if (table->contentSize().height > tableHeight && !comments.empty())
            table->scrollToRowAtIndexPathAtScrollPositionAnimated(
                ui::IndexPath::indexPathForRowInSection(static_cast<int>(comments.size()) - 1, 2), ui::TableViewScrollPosition::Top, false);
        scrollToDown = false;
    }
}

// --- Refresh by pulling up

bool CommentsViewController::pulledPastEnd() const {
    if (!table || !pullToRefreshView) return false;
    const double pull = pullToRefreshView->frame().size.height;
    const double offset = table->contentOffset().y;
    const double contentHeight = table->contentSize().height;
    const double tableHeight = table->bounds().size.height;
    if (contentHeight > tableHeight) return offset + tableHeight > contentHeight + pull;
    return offset > pull;
}

void CommentsViewController::scrollViewDidScroll(ui::ScrollView&) {
    if (!pullToRefreshView || pullToRefreshView->currentStatus() == PullToRefreshView::StatusLoading) return;
    pullToRefreshView->setStatus(pulledPastEnd() ? PullToRefreshView::StatusRelease : PullToRefreshView::StatusPull);
}

void CommentsViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (pullToRefreshView) pullToRefreshView->setUpdateTime(commentsUpdateTime);
}

void CommentsViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) {
    if (!pullToRefreshView || pullToRefreshView->currentStatus() == PullToRefreshView::StatusLoading) return;
    if (pulledPastEnd()) refreshByPullingUp();
}

void CommentsViewController::refreshByPullingUp() {
    const double pull = PullToRefreshView::kLoadingInset;
    const bool tall = table->contentSize().height > table->bounds().size.height;
    ui::View::animateWithDurationAnimations(kRefreshAnimationDuration, [this, tall, pull] {
        table->setContentInset(ui::EdgeInsets{tall ? 0 : -pull, 0, pull, 0});
    });
    pullToRefreshView->setStatus(PullToRefreshView::StatusLoading);
    requestCommentsPage(0);
    requestLikeCount();
    reloading = true;
    endReached = false;
}

// --- Likes, ids, online marks

void CommentsViewController::likeListDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<likes_getList_req>();
    if (!request || request->friends_only.asInt64() != 0) return;
    const std::string type = request->type.asString();
    const std::int64_t owner = request->owner_id.asInt64(), item = request->item_id.asInt64();
    std::shared_ptr<TamorLikes>* likes = nullptr;
    if (currentPost_) {
        if (type == "post" && owner == currentPost_->to_id.toInt64() && item == currentPost_->id.toInt64())
            likes = &currentPost_->likes;
    } else if (currentPhoto_) {
        if (type == "photo" && owner == currentPhoto_->owner_id.toInt64() && item == currentPhoto_->pid.toInt64())
            likes = &currentPhoto_->likes;
    }
    if (!likes) return;
    // A failed request says nothing of the count: keep the one shown.
    auto answer = request->responseAs<likes_getList_res>();
    if (!answer || !answer->isSuccess()) return;
    if (!*likes) *likes = std::make_shared<TamorLikes>();
    (*likes)->count = answer->count.toInt64();
    reloadTable();
}

void CommentsViewController::wallCommentAdded(const core::Notification& n) {
    auto comment = n.objectAs<TamorComment>();
    if (!comment || comment->cid.empty()) return;
    if (std::find(comments.begin(), comments.end(), comment) != comments.end())
        commentCids[comment->cid.toInt64()] = comment;
}

void CommentsViewController::userBecomeOnline(const core::Notification&) {
    if (currentPost_ || currentPhoto_) reloadTable();
}

void CommentsViewController::userBecomeOffline(const core::Notification&) {
    if (currentPost_ || currentPhoto_) reloadTable();
}

void CommentsViewController::likeButtonPressed() {
    std::shared_ptr<TamorLikes>* slot = currentPost_ ? &currentPost_->likes
                                       : currentPhoto_ ? &currentPhoto_->likes
                                       : currentVideo_ ? &currentVideo_->likes
                                                      : nullptr;
    if (!slot) return;
    if (!*slot) *slot = std::make_shared<TamorLikes>();
    TamorLikes& likes = **slot;
    const bool unlike = likes.user_likes.toInt64() != 0;
    likes.user_likes = unlike ? 0 : 1;
    likes.count = likes.count.toInt64() + (unlike ? -1 : 1);
    auto services = CommentsServices::shared();
    if (currentPost_) {
        if (unlike) {
            services->deleteWallLikeForPidAndOwner(currentPost_->id, currentPost_->to_id);
            likes.can_publish = 1;
            // One's own post, or a repost of one's own, cannot be reposted.
            const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
            const bool mine = currentPost_->to_id.toInt64() == me || currentPost_->from_id.toInt64() == me ||
                              (!currentPost_->cpy_owner_id.empty() && currentPost_->cpy_owner_id.toInt64() == me);
            if (RepostButton && !mine) RepostButton->setEnabled(true);
        } else {
            services->addWallLikeForPidAndOwner(currentPost_->id, currentPost_->to_id);
        }
        if (auto d = delegate.lock()) d->postLikeCountDidChanged(currentPost_);
    } else {
        const bool photo = currentPhoto_ != nullptr;
        const TamorValue& item = photo ? currentPhoto_->pid : currentVideo_->vid;
        const TamorValue& owner = photo ? currentPhoto_->owner_id : currentVideo_->owner_id;
        const TamorValue& key = photo ? currentPhoto_->access_key : currentVideo_->access_key;
        const char* type = photo ? "photo" : "video";
        if (unlike)
            services->deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(item, owner, type, key);
        else
            services->addObjectLikeForIdAndOwnerAndTypeAndAccessKey(item, owner, type, key);
        if (!photo) updateVideoHeight();
    }
    if (LikeButton)
        LikeButton->setImageForState(gfx::Image::named(unlike ? "WallPost_like" : "WallPost_dislike"),
                                     ui::ControlStateNormal);
    reloadTable();
}

void CommentsViewController::likesDidUpdated() {
    auto likeImage = [](const std::shared_ptr<TamorLikes>& likes) {
        return gfx::Image::named(likes && likes->user_likes.toInt64() != 0 ? "WallPost_dislike" : "WallPost_like");
    };
    if (currentPost_) {
        setTitleHeader(core::Strings::localized("Post"));
        if (LikeButton) LikeButton->setImageForState(likeImage(currentPost_->likes), ui::ControlStateNormal);
        if (NewMessageButton)
            NewMessageButton->setEnabled(currentPost_->comments && currentPost_->comments->can_post.toInt64() != 0);
        return;
    }
    std::shared_ptr<TamorLikes> likes;
    if (currentPhoto_) {
        setTitleHeader(core::Strings::localized("photo"));
        likes = currentPhoto_->likes;
    } else if (currentVideo_) {
        likes = currentVideo_->likes;
    } else {
        return;
    }
    if (!LikeButton) return;
    LikeButton->setEnabled(likes != nullptr);
    if (likes) LikeButton->setImageForState(likeImage(likes), ui::ControlStateNormal);
}

// --- View and table

void CommentsViewController::placePullToRefreshView() {
    if (!table || !pullToRefreshView) return;
    const double width = table->bounds().size.width;
    const double y = std::max(table->contentSize().height, table->bounds().size.height);
    pullToRefreshView->setFrame(ui::Rect{0, y, width, PullToRefreshView::kLoadingInset});
}

void CommentsViewController::reloadTable() {
    if (table) table->reloadData();
}

bool CommentsViewController::isPortrait() const { return !core::isLandscape(currentOrientation); }

std::shared_ptr<TamorComment> CommentsViewController::commentForRow(int row) const {
    if (row < 0 || row >= static_cast<int>(comments.size())) return nullptr;
    return comments[comments.size() - 1 - static_cast<size_t>(row)];
}

int CommentsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    cancelEditing();
    switch (section) {
    case 0: return 2;
    case 1: return pagingRowPresent() ? 1 : 0;
    case 2: return static_cast<int>(comments.size());
    default: return 0;
    }
}

double CommentsViewController::objectRowHeight() {
    if (currentPost_) {
        double h = std::ceil(isPortrait() ? currentPost_->heightPortraitView : currentPost_->heightLandscapeView);
        if (!currentPost_->likes || currentPost_->likes->count.toInt64() == 0) h -= 21;
        if (poll) h -= currentPost_->attachments && currentPost_->attachments->size() == 1 ? 39 : 34;
        if (pollView) h += pollView->frame().size.height + 8;
        return h;
    }
    if (currentPhoto_) {
        double h = pagingRowPresent() ? 139 : 138;
        if (!currentPhoto_->likes || currentPhoto_->likes->count.toInt64() == 0) h -= 18;
        return h;
    }
    return videoHeight;
}

double CommentsViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    switch (ip.section) {
    case 0: return ip.row == 0 ? kAuthorRowHeight : std::max(0.0, objectRowHeight());
    case 1: return moreCanBeFetched() ? kPagingRowHeight : kNoCommentsRowHeight;
    case 2: {
        auto comment = commentForRow(ip.row);
        return comment ? std::ceil(isPortrait() ? comment->heightPortrait : comment->heightLandscape) : 0;
    }
    default: return 0;
    }
}

