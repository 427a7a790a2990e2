#pragma once
// The comments screen's requests through the data layers: a post's comments (with their
// authors and the members replied to, cached before the answer is announced), the post's likes
// and the poll go through the people layer; a photo's comments (with their authors, likewise)
// and the likers lists through the media layer. Likes of other objects and a photo comment's
// sending and deleting are plain service methods here. Answers are announced under the names
// of CommentsServices.h.
#include "news/CommentsServices.h"

class CommentsDataLayers : public CommentsServices {
public:
    std::shared_ptr<TamorRequest> loadWallCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid,
                                                                                  const TamorValue& owner, int offset,
                                                                                  int count) override;
    std::shared_ptr<TamorRequest> loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid,
                                                                                   const TamorValue& owner,
                                                                                   int offset, int count) override;
    std::shared_ptr<TamorRequest> loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
        const TamorValue& itemId, const TamorValue& owner, const std::string& type, int offset, int count,
        bool friendsOnly) override;
    void addWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) override;
    void deleteWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) override;
    void addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId, const TamorValue& owner,
                                                       const std::string& type, const TamorValue& accessKey) override;
    void deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId, const TamorValue& owner,
                                                          const std::string& type,
                                                          const TamorValue& accessKey) override;
    void loadPollInfoWithIdAndOwnerId(const TamorValue& pollId, const TamorValue& owner) override;
    void repostWallPostForPidAndOwnerWithCommentRepostPost(const TamorValue& pid, const TamorValue& owner,
                                                           const std::string& comment,
                                                           const std::shared_ptr<TamorPost>& echo) override;
    void addWallCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                 const std::shared_ptr<TamorComment>& comment) override;
    void deleteWallCommentForCidAndOwner(const TamorValue& cid, const TamorValue& owner) override;
    void addPhotoCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                  const std::shared_ptr<TamorComment>& comment) override;
    void deletePhotoCommentForCidAndOwnerAndPid(const TamorValue& cid, const TamorValue& owner,
                                                const TamorValue& pid) override;
    void addPollAnswerWithIdAndOwnerIdAndAnswerId(const TamorValue& pollId, const TamorValue& owner,
                                                  const TamorValue& answerId) override;
};
