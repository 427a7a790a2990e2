#include "news/CommentsServicesOverAPI.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/PollsMethods.h"
#include "SDK/methods/WallMethods.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace {

std::shared_ptr<CommentsServices>& installed() {
    static std::shared_ptr<CommentsServices> services;
    return services;
}

// Success and failure both announce the request: the screen clears its loading state either way.
void announceEitherWay(const std::shared_ptr<TamorRequest>& request, const char* name) {
    request->setDidFinishBlock([name](const std::shared_ptr<TamorRequest>& r) {
        core::NotificationCenter::defaultCenter().post(name, r);
    });
    request->setDidFailedBlock([name](const std::shared_ptr<TamorRequest>& r, const core::Error& error) {
        core::logWarning(std::string(name) + ": the request failed: " + error.description());
        r->response.reset();
        core::NotificationCenter::defaultCenter().post(name, r);
    });
}

}  // namespace

std::shared_ptr<CommentsServices> CommentsServices::shared() {
    auto& services = installed();
    if (!services) services = std::make_shared<CommentsServicesOverAPI>();
    return services;
}

void CommentsServices::setShared(std::shared_ptr<CommentsServices> services) { installed() = std::move(services); }

std::shared_ptr<TamorRequest> CommentsServicesOverAPI::loadWallCommentsForPidAndOwnerWithOffsetAndCount(
    const TamorValue& pid, const TamorValue& owner, int offset, int count) {
    auto request = std::make_shared<wall_getComments_req>();
    request->post_id = pid.json();
    request->owner_id = owner.json();
    request->offset = offset;
    request->count = count;
    request->need_likes = 1;
    request->sort = "desc";
    request->preview_length = 0;
    announceEitherWay(request, commentnotes::kWallCommentsDidLoaded);
    TamorAPIController::Instance()->sendRequest(request);
    return request;
}

std::shared_ptr<TamorRequest> CommentsServicesOverAPI::loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(
    const TamorValue& pid, const TamorValue& owner, int offset, int count) {
    auto request = std::make_shared<photos_getComments_req>();
    request->pid = pid.json();
    request->owner_id = owner.json();
    request->offset = offset;
    request->count = count;
    request->sort = "desc";
    announceEitherWay(request, commentnotes::kPhotosCommentsDidLoaded);
    TamorAPIController::Instance()->sendRequest(request);
    return request;
}

std::shared_ptr<TamorRequest> CommentsServicesOverAPI::loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
    const TamorValue& itemId, const TamorValue& owner, const std::string& type, int offset, int count,
    bool friendsOnly) {
    auto request = std::make_shared<likes_getList_req>();
    request->type = type;
    request->owner_id = owner.json();
    request->item_id = itemId.json();
    request->offset = offset;
    request->count = count;
    request->friends_only = friendsOnly ? 1 : 0;
    announceEitherWay(request, commentnotes::kLikeListDidLoaded);
    TamorAPIController::Instance()->sendRequest(request);
    return request;
}

void CommentsServicesOverAPI::addWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) {
    auto request = std::make_shared<wall_addLike_req>();
    request->post_id = pid.json();
    request->owner_id = owner.json();
    TamorAPIController::Instance()->sendRequest(request);
}

void CommentsServicesOverAPI::deleteWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) {
    auto request = std::make_shared<wall_deleteLike_req>();
    request->post_id = pid.json();
    request->owner_id = owner.json();
    TamorAPIController::Instance()->sendRequest(request);
}

namespace {

template <class Request>
void sendObjectLike(const TamorValue& itemId, const TamorValue& owner, const std::string& type,
                    const TamorValue& accessKey) {
    auto request = std::make_shared<Request>();
    request->item_id = itemId.json();
    request->owner_id = owner.json();
    request->type = type;
    if (!accessKey.emptyText()) request->access_key = accessKey.json();
    TamorAPIController::Instance()->sendRequest(request);
}

}  // namespace

void CommentsServicesOverAPI::addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId,
                                                                            const TamorValue& owner,
                                                                            const std::string& type,
                                                                            const TamorValue& accessKey) {
    sendObjectLike<likes_add_req>(itemId, owner, type, accessKey);
}

void CommentsServicesOverAPI::deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId,
                                                                               const TamorValue& owner,
                                                                               const std::string& type,
                                                                               const TamorValue& accessKey) {
    sendObjectLike<likes_delete_req>(itemId, owner, type, accessKey);
}

void CommentsServicesOverAPI::loadPollInfoWithIdAndOwnerId(const TamorValue& pollId, const TamorValue& owner) {
    auto request = std::make_shared<polls_getById_req>();
    request->poll_id = pollId.json();
    request->owner_id = owner.json();
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<polls_getById_res>();
        if (answer && answer->isSuccess()) core::NotificationCenter::defaultCenter().post(commentnotes::kPollInfoDidLoaded, r);
    });
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error& error) {
        core::logWarning("a poll could not be loaded: " + error.description());
    });
    TamorAPIController::Instance()->sendRequest(request);
}

void CommentsServicesOverAPI::addPollAnswerWithIdAndOwnerIdAndAnswerId(const TamorValue& pollId,
                                                                       const TamorValue& owner,
                                                                       const TamorValue& answerId) {
    auto request = std::make_shared<polls_addVote_req>();
    request->poll_id = pollId.json();
    request->answer_id = answerId.json();
    request->owner_id = owner.json();
    TamorAPIController::Instance()->sendRequest(request);
}
