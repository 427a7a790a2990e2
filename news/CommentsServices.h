#pragma once
// What the comments screen asks of the social and media data layers: pages of a post's or a
// photo's comments, a likes list, a poll and a vote. The answers come back as notifications
// (names below) whose object is the finished request, so that every screen showing the same
// object hears them; a screen tells its own pages by the request's sender GUID.
//
// CommentsDataLayers implements it over the data layers; the program installs it at start.
// With none installed the screen sends nothing.
#include <memory>
#include <string>

#include "SDK/api/TamorRequest.h"
#include "SDK/model/TamorValue.h"

class TamorComment;
class TamorPost;

// The names, kept apart from the data layers' own declarations of the same notices.
namespace commentnotes {

// Object: the finished comments request of a post (wall_getComments_req) or a photo
// (photos_getComments_req); also posted on failure, without a response.
inline constexpr const char* kWallCommentsDidLoaded = "wallCommentsDidLoaded";
inline constexpr const char* kPhotosCommentsDidLoaded = "photosCommentsDidLoaded";
// Object: the TamorComment whose cid the service has just given.
inline constexpr const char* kWallCommentAdded = "wallCommentAdded";
inline constexpr const char* kPhotoCommentAdded = "photoCommentAdded";
// Object: the finished likes_getList_req; also posted on failure, without a response.
inline constexpr const char* kLikeListDidLoaded = "likeListDidLoaded";
// Object: the finished polls_getById_req; posted on success only.
inline constexpr const char* kPollInfoDidLoaded = "pollInfoDidLoaded";

}  // namespace commentnotes

class CommentsServices {
public:
    virtual ~CommentsServices() = default;

    // Each sends one request and returns it, for the caller to bind to its GUID.
    virtual std::shared_ptr<TamorRequest> loadWallCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid,
                                                                                          const TamorValue& owner,
                                                                                          int offset, int count) = 0;
    virtual std::shared_ptr<TamorRequest> loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid,
                                                                                           const TamorValue& owner,
                                                                                           int offset, int count) = 0;
    virtual std::shared_ptr<TamorRequest> loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
        const TamorValue& itemId, const TamorValue& owner, const std::string& type, int offset, int count,
        bool friendsOnly) = 0;
    // Likes of the commented object; fire and forget.
    virtual void addWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) = 0;
    virtual void deleteWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) = 0;
    // A repost with the member's comment; the echo post gets the new post's id when accepted.
    virtual void repostWallPostForPidAndOwnerWithCommentRepostPost(const TamorValue& pid, const TamorValue& owner,
                                                                   const std::string& comment,
                                                                   const std::shared_ptr<TamorPost>& echo) = 0;
    virtual void addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId, const TamorValue& owner,
                                                               const std::string& type,
                                                               const TamorValue& accessKey) = 0;
    virtual void deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId, const TamorValue& owner,
                                                                  const std::string& type,
                                                                  const TamorValue& accessKey) = 0;
    virtual void loadPollInfoWithIdAndOwnerId(const TamorValue& pollId, const TamorValue& owner) = 0;
    // Comments written and deleted; fire and forget. A comment the service accepts gets its cid
    // and is announced (kWallCommentAdded, kPhotoCommentAdded). The text is read at once, so the
    // caller may lay the comment out afterwards.
    virtual void addWallCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                         const std::shared_ptr<TamorComment>& comment) = 0;
    virtual void deleteWallCommentForCidAndOwner(const TamorValue& cid, const TamorValue& owner) = 0;
    virtual void addPhotoCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                          const std::shared_ptr<TamorComment>& comment) = 0;
    virtual void deletePhotoCommentForCidAndOwnerAndPid(const TamorValue& cid, const TamorValue& owner,
                                                        const TamorValue& pid) = 0;
    virtual void addPollAnswerWithIdAndOwnerIdAndAnswerId(const TamorValue& pollId, const TamorValue& owner,
                                                          const TamorValue& answerId) = 0;

    // The process's implementation; until one is installed, one that sends nothing and
    // answers no request.
    static std::shared_ptr<CommentsServices> shared();
    static bool isInstalled();
    static void setShared(std::shared_ptr<CommentsServices> services);
};
