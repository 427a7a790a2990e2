// The walls, news, comments, likes and polls half of the social data layer.
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/methods/PollsMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/ContactsScripts.h"
#include "platform/core/NotificationCenter.h"
#include "storage/APIStorage.h"

namespace {

using RequestPtr = ContactsController::RequestPtr;

void announceFromWalls(const char* name, core::ObjectPtr object) {
    core::NotificationCenter::defaultCenter().post(name, std::move(object));
}

template <class T>
void setIfGiven(TamorParam& param, const std::optional<T>& value) {
    if (value) param = *value;
}

void setIfGiven(TamorParam& param, const TamorValue& value) {
    if (!value.empty()) param = value.json();
}

// Finish: the answer's authors and groups go into the cache before anyone hears of the page,
// so observers find each of them there. Failure: announced as it is.
template <class Response>
void storeThenAnnounce(const RequestPtr& request, const char* name) {
    request->setDidFinishBlock([name](const RequestPtr& r) {
        if (auto page = r->responseAs<Response>()) {
            auto storage = APIStorage::sharedStorage();
            if (page->profiles)
                for (const auto& user : *page->profiles) storage->addUser(user);
            if (page->groups)
                for (const auto& group : *page->groups) storage->addGroup(group);
        }
        announceFromWalls(name, r);
    });
    request->setDidFailedBlock([name](const RequestPtr& r, const core::Error&) { announceFromWalls(name, r); });
}

// The response of class R when the service accepted the call; a refusal is not announced as
// something saved.
template <class R>
std::shared_ptr<R> accepted(const RequestPtr& request) {
    auto answer = request->responseAs<R>();
    return answer && answer->isSuccess() ? answer : nullptr;
}

// The members of the comment script's list under key, as an answer object for customParams.
std::shared_ptr<users_get_res> usersPart(const core::Json& result, const char* key) {
    const core::Json* list = core::jsonArrayIf(result, key);
    if (!list) return nullptr;
    auto users = std::make_shared<users_get_res>();
    users->initWithDictionary(core::Json{{"response", *list}});
    return users;
}

}  // namespace

// --- Walls

RequestPtr ContactsController::loadWallForUidWithOffsetAndCount(std::int64_t owner, int offset, int count) {
    auto request = std::make_shared<wall_get_req>();
    request->count = count;
    request->offset = offset;
    request->owner_id = owner;
    request->extended = 1;
    storeThenAnnounce<wall_get_res>(request, kWallDidLoaded);
    send(request);
    return request;
}

void ContactsController::deleteWallForPidAndOwner(std::int64_t postId, std::int64_t owner) {
    auto request = std::make_shared<wall_delete_req>();
    request->owner_id = owner;
    request->post_id = postId;
    send(request);
}

void ContactsController::deleteWallCommentForCidAndOwner(std::int64_t cid, std::int64_t owner) {
    auto request = std::make_shared<wall_deleteComment_req>();
    request->cid = cid;
    request->owner_id = owner;
    send(request);
}

void ContactsController::deleteWallLikeForPidAndOwner(std::int64_t postId, std::int64_t owner) {
    auto request = std::make_shared<wall_deleteLike_req>();
    request->post_id = postId;
    request->owner_id = owner;
    send(request);
}

RequestPtr ContactsController::loadWallCommentsForPidAndOwnerWithOffsetAndCount(std::int64_t postId,
                                                                                std::int64_t owner, int offset,
                                                                                int count) {
    auto carrier = std::make_shared<wall_getComments_req>();
    carrier->count = count;
    carrier->offset = offset;
    carrier->post_id = postId;
    carrier->owner_id = owner;
    auto request = std::make_shared<execute_req>();
    request->code = contacts_script::wallComments(postId, owner, offset, count);
    // JSON queue: members are built here; the cache is touched on the main thread only.
    request->setProcessingBlock([carrier](const RequestPtr& r) {
        auto answer = r->responseAs<execute_res>();
        const core::Json* result = answer ? core::jsonObjectIf(answer->JSON, "response") : nullptr;
        if (!result) return;
        for (const char* key : {"users", "users2", "users3"})
            if (auto users = usersPart(*result, key)) answer->customParams[key] = users;
        if (const core::Json* comments = core::jsonArrayIf(*result, "comments")) {
            auto page = std::make_shared<wall_getComments_res>();
            page->initWithDictionary(core::Json{{"response", *comments}});
            carrier->response = page;
        }
    });
    announceCarrier(request, carrier, kWallCommentsDidLoaded, [](const RequestPtr& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        auto storage = APIStorage::sharedStorage();
        for (const char* key : {"users", "users3"})
            if (auto part = answer->customParam<users_get_res>(key); part && part->users)
                for (const auto& user : *part->users) storage->addUser(user);
        // The members answered are named in the dative in the replies' headers.
        if (auto part = answer->customParam<users_get_res>("users2"); part && part->users)
            storage->addDativeNames(*part->users);
    });
    send(request);
    return request;
}

void ContactsController::addWallLikeForPidAndOwnerWithRepostAndCommentRepostPost(
    std::int64_t postId, std::int64_t owner, std::optional<std::int64_t> repost, const std::optional<std::string>& message,
    const std::shared_ptr<TamorPost>& repostPost) {
    auto request = std::make_shared<wall_addLike_req>();
    request->post_id = postId;
    request->owner_id = owner;
    setIfGiven(request->repost, repost);
    setIfGiven(request->message, message);
    if (repostPost)
        request->setDidFinishBlock([repostPost](const RequestPtr& r) {
            auto answer = accepted<wall_addLike_res>(r);
            if (!answer) return;
            repostPost->id = answer->reposted_post_id;
            announceFromWalls(kWallPostAdded, repostPost);
        });
    send(request);
}

void ContactsController::addWallCommentForPidAndOwnerWithComment(std::int64_t postId, std::int64_t owner,
                                                                 const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    auto request = std::make_shared<wall_addComment_req>();
    request->owner_id = owner;
    request->post_id = postId;
    setIfGiven(request->text, comment->text);
    setIfGiven(request->reply_to_cid, comment->reply_to_cid);
    request->setDidFinishBlock([comment](const RequestPtr& r) {
        auto answer = accepted<wall_addComment_res>(r);
        if (!answer) return;
        comment->cid = answer->cid;
        announceFromWalls(kWallCommentAdded, comment);
    });
    send(request);
}

void ContactsController::addWallPostWithAttachmentsWithServicesForOnlyFriendsSign(
    const std::shared_ptr<TamorPost>& post, const std::optional<std::string>& attachments,
    const std::optional<std::string>& services, std::optional<std::int64_t> friendsOnly, bool sign) {
    if (!post) return;
    auto request = std::make_shared<wall_post_req>();
    setIfGiven(request->owner_id, post->to_id);
    setIfGiven(request->message, post->text);
    setIfGiven(request->attachments, attachments);
    if (post->geo) {
        setIfGiven(request->lat, post->geo->latitude);
        setIfGiven(request->longt, post->geo->longitude);
    }
    // Written as the group itself only when the author is the group, not a member on its wall.
    if (post->from_id.toInt64() < 0) request->from_group = 1;
    setIfGiven(request->services, services);
    setIfGiven(request->friends_only, friendsOnly);
    request->signed_ = sign ? 1 : 0;
    request->setDidFinishBlock([post](const RequestPtr& r) {
        auto answer = accepted<wall_post_res>(r);
        if (!answer) return;
        post->id = answer->post_id;
        announceFromWalls(kWallPostAdded, post);
    });
    send(request);
}

// --- News, feedback and polls

void ContactsController::loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(
    const std::optional<std::string>& from, std::optional<std::int64_t> offset, std::optional<std::int64_t> count,
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime) {
    auto request = std::make_shared<newsfeed_get_req>();
    setIfGiven(request->start_time, startTime);
    setIfGiven(request->end_time, endTime);
    setIfGiven(request->offset, offset);
    setIfGiven(request->count, count);
    setIfGiven(request->from, from);
    request->filters = "post,photo,photo_tag";
    request->max_photos = 10;
    storeThenAnnounce<newsfeed_get_res>(request, kNewsDidLoaded);
    send(request);
}

void ContactsController::setNotificationsAsViewed() { send(std::make_shared<notifications_markAsViewed_req>()); }

void ContactsController::loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, std::optional<std::int64_t> offset,
    std::optional<std::int64_t> count) {
    auto request = std::make_shared<newsfeed_getComments_req>();
    setIfGiven(request->start_time, startTime);
    setIfGiven(request->end_time, endTime);
    request->filters = "post,photo,topic";
    request->last_comments = 1;
    setIfGiven(request->offset, offset);
    setIfGiven(request->count, count);
    storeThenAnnounce<newsfeed_getComments_res>(request, kNewsCommentsDidLoaded);
    send(request);
}

RequestPtr ContactsController::loadWallRepostsCommentsWithStartTimeAndEndTimeWithPostIdWithOffsetAndCount(
    std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, const std::string& postReference,
    std::optional<std::int64_t> offset, std::optional<std::int64_t> count) {
    auto request = std::make_shared<newsfeed_getComments_req>();
    setIfGiven(request->start_time, startTime);
    setIfGiven(request->end_time, endTime);
    request->last_comments = 1;
    setIfGiven(request->offset, offset);
    setIfGiven(request->count, count);
    request->reposts = postReference;
    storeThenAnnounce<newsfeed_getComments_res>(request, kWallRepostsCommentsDidLoaded);
    send(request);
    return request;
}

void ContactsController::loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(std::optional<std::int64_t> startTime,
                                                                               std::optional<std::int64_t> endTime,
                                                                               std::optional<std::int64_t> offset,
                                                                               std::optional<std::int64_t> count) {
    auto request = std::make_shared<notifications_get_req>();
    setIfGiven(request->start_time, startTime);
    setIfGiven(request->end_time, endTime);
    setIfGiven(request->offset, offset);
    setIfGiven(request->count, count);
    request->filters = "wall,mentions,comments,likes,reposts,followers,friends";
    storeThenAnnounce<notifications_get_res>(request, kFeedbackDidLoaded);
    send(request);
}

void ContactsController::loadPollInfoWithIdAndOwnerId(std::int64_t pollId, std::int64_t owner) {
    auto request = std::make_shared<polls_getById_req>();
    request->owner_id = owner;
    request->poll_id = pollId;
    request->setDidFinishBlock([](const RequestPtr& r) { announceFromWalls(kPollInfoDidLoaded, r); });
    send(request);
}

void ContactsController::addPollAnswerWithIdAndOwnerIdAndAnswerId(std::int64_t pollId, std::int64_t owner,
                                                                  std::int64_t answerId) {
    auto request = std::make_shared<polls_addVote_req>();
    request->poll_id = pollId;
    request->answer_id = answerId;
    request->owner_id = owner;
    send(request);
}
