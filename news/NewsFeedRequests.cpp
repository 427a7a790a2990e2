#include "news/NewsFeedRequests.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "news/NewsNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "storage/APIStorage.h"

namespace {

template <class Optional>
void setIf(TamorParam& param, const Optional& value) {
    if (value) param = *value;
}

// Caches the answer's members and groups, then tells the lists; a failure tells them too.
template <class Response>
void sendAndPost(const std::shared_ptr<TamorRequest>& request, const char* notification) {
    request->setDidFinishBlock([notification](const std::shared_ptr<TamorRequest>& r) {
        if (auto answer = r->template responseAs<Response>()) {
            auto storage = APIStorage::sharedStorage();
            if (answer->profiles)
                for (const auto& user : *answer->profiles) storage->addUser(user);
            if (answer->groups)
                for (const auto& group : *answer->groups) storage->addGroup(group);
        }
        core::NotificationCenter::defaultCenter().post(notification, r);
    });
    request->setDidFailedBlock([notification](const std::shared_ptr<TamorRequest>& r, const core::Error&) {
        core::NotificationCenter::defaultCenter().post(notification, r);
    });
    TamorAPIController::Instance()->sendRequest(request);
}

}  // namespace

std::shared_ptr<TamorRequest> NewsFeedRequests::loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(
    std::optional<std::string> from, std::optional<int> offset, std::optional<int> count,
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime) {
    auto request = std::make_shared<newsfeed_get_req>();
    setIf(request->from, from);
    setIf(request->offset, offset);
    setIf(request->count, count);
    setIf(request->start_time, startTime);
    setIf(request->end_time, endTime);
    request->filters = "post,photo,photo_tag";
    request->max_photos = 10;
    sendAndPost<newsfeed_get_res>(request, kNewsDidLoaded);
    return request;
}

std::shared_ptr<TamorRequest> NewsFeedRequests::loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
    std::optional<int> count) {
    auto request = std::make_shared<newsfeed_getComments_req>();
    setIf(request->start_time, startTime);
    setIf(request->end_time, endTime);
    setIf(request->offset, offset);
    setIf(request->count, count);
    request->filters = "post,photo,topic";
    request->last_comments = 1;
    sendAndPost<newsfeed_getComments_res>(request, kNewsCommentsDidLoaded);
    return request;
}

std::shared_ptr<TamorRequest> NewsFeedRequests::loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<int> offset,
    std::optional<int> count) {
    auto request = std::make_shared<notifications_get_req>();
    setIf(request->start_time, startTime);
    setIf(request->end_time, endTime);
    setIf(request->offset, offset);
    setIf(request->count, count);
    request->filters = "wall,mentions,comments,likes,reposts,followers,friends";
    sendAndPost<notifications_get_res>(request, kFeedbackDidLoaded);
    return request;
}

void NewsFeedRequests::setNotificationsAsViewed() {
    TamorAPIController::Instance()->sendRequest(std::make_shared<notifications_markAsViewed_req>());
}

void NewsFeedRequests::loadUser(std::int64_t uid) {
    // The member's own profile, refreshed in the cache; nobody waits for it.
    auto request = std::make_shared<users_get_req>();
    request->uids = std::to_string(uid);
    request->fields = "uid,first_name,last_name,photo_rec,photo_medium_rec,online,sex";
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) {
        if (auto answer = r->responseAs<users_get_res>(); answer && answer->users)
            for (const auto& user : *answer->users) APIStorage::sharedStorage()->addUser(user);
    });
    TamorAPIController::Instance()->sendRequest(request);
}
