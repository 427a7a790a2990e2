#pragma once
// The comments screen's requests as plain service methods through the shared API client:
// comments newest first with their likes, the likers list, the poll and the vote. Answers are
// announced under the names of CommentsServices.h. Authors are not fetched here: the screen's
// cells find them in the cache when other screens have loaded them.
#include "news/CommentsServices.h"

class CommentsServicesOverAPI : public CommentsServices {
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
    void addPollAnswerWithIdAndOwnerIdAndAnswerId(const TamorValue& pollId, const TamorValue& owner,
                                                  const TamorValue& answerId) override;
};
