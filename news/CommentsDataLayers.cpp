#include "news/CommentsDataLayers.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/model/TamorComment.h"
#include "media/MediaController.h"
#include "people/ContactsController.h"
#include "platform/core/NotificationCenter.h"

std::shared_ptr<TamorRequest> CommentsDataLayers::loadWallCommentsForPidAndOwnerWithOffsetAndCount(
    const TamorValue& pid, const TamorValue& owner, int offset, int count) {
    return ContactsController::sharedController()->loadWallCommentsForPidAndOwnerWithOffsetAndCount(
        pid.toInt64(), owner.toInt64(), offset, count);
}

// Through the media data layer: its script brings the commenters' profiles with the page and
// caches them before the page is announced, so every row has its author's name and picture.
std::shared_ptr<TamorRequest> CommentsDataLayers::loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(
    const TamorValue& pid, const TamorValue& owner, int offset, int count) {
    return MediaController::sharedController()->loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(pid, owner, offset,
                                                                                                  count);
}

std::shared_ptr<TamorRequest> CommentsDataLayers::loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
    const TamorValue& itemId, const TamorValue& owner, const std::string& type, int offset, int count,
    bool friendsOnly) {
    return MediaController::sharedController()->loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
        itemId, owner, type, offset, count, friendsOnly);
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
