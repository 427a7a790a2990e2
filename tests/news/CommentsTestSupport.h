#pragma once
// A stand-in for the data layers behind the comments screen: it records what the screen asks
// for and returns requests that are never sent, which a test then answers by posting them as
// the data layers would.
#include <memory>
#include <string>
#include <vector>

#include "SDK/methods/LikesMethods.h"
#include "SDK/methods/PhotosMethods.h"
#include "SDK/methods/PollsMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorPost.h"
#include "news/CommentsServices.h"
#include "platform/core/NotificationCenter.h"

namespace commentstest {

struct Vote {
    std::int64_t poll = 0, owner = 0, answer = 0;
};

class RecordingServices : public CommentsServices {
public:
    std::vector<std::shared_ptr<TamorRequest>> pages;
    std::vector<std::shared_ptr<likes_getList_req>> likes;
    std::vector<std::shared_ptr<polls_getById_req>> polls;
    std::vector<Vote> votes;

    std::shared_ptr<TamorRequest> loadWallCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid,
                                                                                  const TamorValue& owner, int offset,
                                                                                  int count) override {
        auto r = std::make_shared<wall_getComments_req>();
        r->post_id = pid.json();
        r->owner_id = owner.json();
        r->offset = offset;
        r->count = count;
        pages.push_back(r);
        return r;
    }
    std::shared_ptr<TamorRequest> loadPhotoCommentsForPidAndOwnerWithOffsetAndCount(const TamorValue& pid,
                                                                                   const TamorValue& owner,
                                                                                   int offset, int count) override {
        auto r = std::make_shared<photos_getComments_req>();
        r->pid = pid.json();
        r->owner_id = owner.json();
        r->offset = offset;
        r->count = count;
        pages.push_back(r);
        return r;
    }
    std::shared_ptr<TamorRequest> loadLikesForIdAndOwnerAndTypeWithOffsetAndCountFriendsOnly(
        const TamorValue& itemId, const TamorValue& owner, const std::string& type, int offset, int count,
        bool friendsOnly) override {
        auto r = std::make_shared<likes_getList_req>();
        r->item_id = itemId.json();
        r->owner_id = owner.json();
        r->type = type;
        r->offset = offset;
        r->count = count;
        r->friends_only = friendsOnly ? 1 : 0;
        likes.push_back(r);
        return r;
    }
    // "add post 6 1", "delete photo 5 2 key", ...
    std::vector<std::string> likeCalls;
    void addWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) override {
        likeCalls.push_back("add post " + pid.toString() + " " + owner.toString());
    }
    void deleteWallLikeForPidAndOwner(const TamorValue& pid, const TamorValue& owner) override {
        likeCalls.push_back("delete post " + pid.toString() + " " + owner.toString());
    }
    void addObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId, const TamorValue& owner,
                                                       const std::string& type, const TamorValue& key) override {
        likeCalls.push_back("add " + type + " " + itemId.toString() + " " + owner.toString() + " " + key.toString());
    }
    void deleteObjectLikeForIdAndOwnerAndTypeAndAccessKey(const TamorValue& itemId, const TamorValue& owner,
                                                          const std::string& type, const TamorValue& key) override {
        likeCalls.push_back("delete " + type + " " + itemId.toString() + " " + owner.toString() + " " +
                            key.toString());
    }
    // "add post 6 1 <text> <reply_to_cid>", "delete photo 5 2 cid", "repost 6 1 <text>"
    std::vector<std::string> commentCalls;
    std::vector<std::shared_ptr<TamorComment>> sentComments;
    void addWallCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                 const std::shared_ptr<TamorComment>& c) override {
        commentCalls.push_back("add post " + pid.toString() + " " + owner.toString() + " " + c->text.toString() + " " +
                               c->reply_to_cid.toString());
        sentComments.push_back(c);
    }
    void deleteWallCommentForCidAndOwner(const TamorValue& cid, const TamorValue& owner) override {
        commentCalls.push_back("delete post " + cid.toString() + " " + owner.toString());
    }
    void addPhotoCommentForPidAndOwnerWithComment(const TamorValue& pid, const TamorValue& owner,
                                                  const std::shared_ptr<TamorComment>& c) override {
        commentCalls.push_back("add photo " + pid.toString() + " " + owner.toString() + " " + c->text.toString() + " " +
                               c->reply_to_cid.toString());
        sentComments.push_back(c);
    }
    void deletePhotoCommentForCidAndOwnerAndPid(const TamorValue& cid, const TamorValue& owner,
                                                const TamorValue& pid) override {
        commentCalls.push_back("delete photo " + cid.toString() + " " + owner.toString() + " " + pid.toString());
    }
    void repostWallPostForPidAndOwnerWithCommentRepostPost(const TamorValue& pid, const TamorValue& owner,
                                                           const std::string& text,
                                                           const std::shared_ptr<TamorPost>&) override {
        commentCalls.push_back("repost " + pid.toString() + " " + owner.toString() + " " + text);
    }
    void loadPollInfoWithIdAndOwnerId(const TamorValue& pollId, const TamorValue& owner) override {
        auto r = std::make_shared<polls_getById_req>();
        r->poll_id = pollId.json();
        r->owner_id = owner.json();
        polls.push_back(r);
    }
    void addPollAnswerWithIdAndOwnerIdAndAnswerId(const TamorValue& pollId, const TamorValue& owner,
                                                  const TamorValue& answerId) override {
        votes.push_back({pollId.toInt64(), owner.toInt64(), answerId.toInt64()});
    }
};

// Gives the request the answer the service would have sent and announces it under name.
inline void answer(const std::shared_ptr<TamorRequest>& request, const core::Json& answerJson, const char* name) {
    request->buildresponse(answerJson);
    core::NotificationCenter::defaultCenter().post(name, request);
}

// A page answer: the total, then one comment per id (newest first), each with the given height.
inline core::Json commentsAnswer(int total, const std::vector<int>& ids) {
    core::Json list = core::Json::array({total});
    for (int id : ids)
        list.push_back({{"id", id}, {"from_id", 100 + id}, {"date", 1700000000 + id}, {"text", "comment " + std::to_string(id)}});
    return {{"response", list}};
}

}  // namespace commentstest
