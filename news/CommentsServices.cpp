#include "news/CommentsServices.h"
#include "platform/core/Seam.h"

namespace {

// Stands in while nothing is installed: the screen sends nothing and waits for nothing. The
// program's start-up reports the seam as empty.
class NoCommentsServices : public CommentsServices {
public:
    std::shared_ptr<TamorRequest> loadWallCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue&, const TamorValue&,
                                                                                  int, int) override {
        return nullptr;
    }
    std::shared_ptr<TamorRequest> loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue&,
                                                                                   const TamorValue&, int,
                                                                                   int) override {
        return nullptr;
    }
    std::shared_ptr<TamorRequest> loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(const TamorValue&,
                                                                                            const TamorValue&,
                                                                                            const std::string&, int,
                                                                                            int, bool) override {
        return nullptr;
    }
    void addWallLikeForPidAndOwner(const TamorValue&, const TamorValue&) override {}
    void deleteWallLikeForPidAndOwner(const TamorValue&, const TamorValue&) override {}
    void addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue&, const TamorValue&, const std::string&,
                                                       const TamorValue&) override {}
    void deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue&, const TamorValue&, const std::string&,
                                                          const TamorValue&) override {}
    void loadPollInfoWithIdAndOwnerId(const TamorValue&, const TamorValue&) override {}
    void repostWallPostForPidAndOwnerWithCommentRepostPost(const TamorValue&, const TamorValue&, const std::string&,
                                                           const std::shared_ptr<TamorPost>&) override {}
    void addWallCommentForPidAndOwnerWithComment(const TamorValue&, const TamorValue&,
                                                 const std::shared_ptr<TamorComment>&) override {}
    void deleteWallCommentForCidAndOwner(const TamorValue&, const TamorValue&) override {}
    void addPhotoCommentForPidAndOwnerWithComment(const TamorValue&, const TamorValue&,
                                                  const std::shared_ptr<TamorComment>&) override {}
    void deletePhotoCommentForCidAndOwnerAndPid(const TamorValue&, const TamorValue&, const TamorValue&) override {}
    void addPollAnswerWithIdAndOwnerIdAndAnswerId(const TamorValue&, const TamorValue&, const TamorValue&) override {}
};

std::shared_ptr<CommentsServices>& installed() {
    static std::shared_ptr<CommentsServices> services;
    return services;
}

}  // namespace

std::shared_ptr<CommentsServices> CommentsServices::shared() {
    if (auto services = installed()) return services;
    static const auto none = std::make_shared<NoCommentsServices>();
    return none;
}

bool CommentsServices::isInstalled() { return installed() != nullptr; }

void CommentsServices::setShared(std::shared_ptr<CommentsServices> services) { installed() = std::move(services); }

namespace {
const core::Seam commentsServicesSeam{"CommentsServices", [] { return CommentsServices::isInstalled(); }};
}  // namespace
