#include "news/CommentsDataLayers.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorComment.h"
#include "people/ContactsController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace {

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

std::shared_ptr<TamorRequest> CommentsDataLayers::loadWallCommentsForPidAndOwnerWithOffsetAndCount(
    const TamorValue& pid, const TamorValue& owner, int offset, int count) {
    return ContactsController::sharedController()->loadWallCommentsForPidAndOwnerWithOffsetAndCount(
        pid.toInt64(), owner.toInt64(), offset, count);
}

std::shared_ptr<TamorRequest> CommentsDataLayers::loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(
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

std::shared_ptr<TamorRequest> CommentsDataLayers::loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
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

void CommentsDataLayers::addWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) {
    ContactsController::sharedController()->addWallLikeForPidAndOwnerWithRepostAndCommentRepostPost(
        pid.toInt64(), owner.toInt64(), std::nullopt, std::nullopt, nullptr);
}

void CommentsDataLayers::deleteWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) {
    ContactsController::sharedController()->deleteWallLikeForPidAndOwner(pid.toInt64(), owner.toInt64());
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

void CommentsDataLayers::addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId,
                                                                            const TamorValue& owner,
                                                                            const std::string& type,
                                                                            const TamorValue& accessKey) {
    sendObjectLike<likes_add_req>(itemId, owner, type, accessKey);
}

void CommentsDataLayers::deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId,
                                                                               const TamorValue& owner,
                                                                               const std::string& type,
                                                                               const TamorValue& accessKey) {
    sendObjectLike<likes_delete_req>(itemId, owner, type, accessKey);
}

void CommentsDataLayers::loadPollInfoWithIdAndOwnerId(const TamorValue& pollId, const TamorValue& owner) {
    ContactsController::sharedController()->loadPollInfoWithIdAndOwnerId(pollId.toInt64(), owner.toInt64());
}

void CommentsDataLayers::addPollAnswerWithIdAndOwnerIdAndAnswerId(const TamorValue& pollId,
                                                                       const TamorValue& owner,
                                                                       const TamorValue& answerId) {
    ContactsController::sharedController()->addPollAnswerWithIdAndOwnerIdAndAnswerId(pollId.toInt64(), owner.toInt64(),
                                                                         answerId.toInt64());
}

void CommentsDataLayers::addWallCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                                 const std::shared_ptr<TamorComment>& comment) {
    ContactsController::sharedController()->addWallCommentForPidAndOwnerWithComment(pid.toInt64(), owner.toInt64(),
                                                                                     comment);
}

void CommentsDataLayers::deleteWallCommentForCidAndOwner(const TamorValue& cid, const TamorValue& owner) {
    ContactsController::sharedController()->deleteWallCommentForCidAndOwner(cid.toInt64(), owner.toInt64());
}

void CommentsDataLayers::addPhotoCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                                  const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    auto request = std::make_shared<photos_createComment_req>();
    request->owner_id = owner.json();
    request->pid = pid.json();
    request->message = comment->text.toString();
    if (!comment->reply_to_cid.empty()) request->reply_to_cid = comment->reply_to_cid.json();
    request->setDidFinishBlock([comment](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<photos_createComment_res>();
        if (!answer || !answer->isSuccess() || answer->cid.empty()) return;
        comment->cid = answer->cid;
        core::NotificationCenter::defaultCenter().post(commentnotes::kPhotoCommentAdded, comment);
    });
    TamorAPIController::Instance()->sendRequest(request);
}

void CommentsDataLayers::deletePhotoCommentForCidAndOwnerAndPid(const TamorValue& cid, const TamorValue& owner,
                                                                const TamorValue& pid) {
    auto request = std::make_shared<photos_deleteComment_req>();
    request->owner_id = owner.json();
    request->pid = pid.json();
    request->cid = cid.json();
    TamorAPIController::Instance()->sendRequest(request);
}

void CommentsDataLayers::repostWallPostForPidAndOwnerWithCommentRepostPost(const TamorValue& pid, const TamorValue& owner,
                                                                           const std::string& comment,
                                                                           const std::shared_ptr<TamorPost>& echo) {
    ContactsController::sharedController()->addWallLikeForPidAndOwnerWithRepostAndCommentRepostPost(
        pid.toInt64(), owner.toInt64(), 1, comment, echo);
}
