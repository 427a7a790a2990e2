#pragma once
// The data controller for communities and their discussion boards: the global group search
// (answers to superseded searches dropped), a member's groups, joining and leaving, a group's
// members and page counters, board topics and topic comments. It builds the catalogue's
// requests, hands them to the API client, caches what the answers bring and tells the screens
// by notifications (GroupsNotifications.h). Everything but the processing steps of the two
// carrier calls runs on the main thread.
//
// A method that returns a request returns the very request sent; the caller binds it to its
// screen GUID. The methods that return nothing leave their requests unbound.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorRequest.h"
#include "platform/core/Object.h"

class TamorComment;
class board_getComments_req;
class TamorGroup;

class GroupsController : public core::Object {
public:
    // The one instance, made on first use (safe against concurrent first calls), never destroyed.
    static std::shared_ptr<GroupsController> sharedController();

    // The current global search, read by the groups list.
    std::vector<std::shared_ptr<TamorGroup>> searchGroupsArray;
    int totalGroupsSearchCount = 0;
    bool searchingGroups = false;
    // The request time of the last accepted search answer, or when the query was last cleared.
    double lastSearchTimeGroups() const { return lastSearchTimeGroups_; }

    // nullptr for an empty query, which clears the results at once.
    std::shared_ptr<TamorRequest> searchGroupsWithOffsetAndCount(const std::string& query, int offset, int count);
    std::shared_ptr<TamorRequest> loadGroupsForUid(std::int64_t uid);
    // notSure unset: not sent.
    void joinToGroupWithGidNotSure(std::int64_t gid, std::optional<std::int64_t> notSure);
    void leaveGroupWithGid(std::int64_t gid);
    std::shared_ptr<TamorRequest> loadGroupMemebersForGidWithOffsetAndCount(std::int64_t gid, int offset, int count);
    std::shared_ptr<TamorRequest> loadGroup(std::int64_t gid);
    std::shared_ptr<TamorRequest> loadGroupTopicsForGidWithOffsetAndCount(std::int64_t gid, int offset, int count);
    // Returns the request sent, unbound: a form that stamps its GUID as the request's sender
    // knows its own answer, whose notification carries that sender as "senderGUID".
    std::shared_ptr<TamorRequest> addGroupTopicToGidWithTopicAndMessage(std::int64_t gid, const std::string& title,
                                                                        const std::string& message);
    std::shared_ptr<TamorRequest> loadTopicCommentsForTidAndGidWithOffsetAndCount(std::int64_t tid, std::int64_t gid,
                                                                                int offset, int count);
    void deleteGroupTopicFromGidWithTid(std::int64_t gid, std::int64_t tid);
    void deleteTopicCommentForTidWithCidAndGid(std::int64_t tid, std::int64_t cid, std::int64_t gid);
    void addTopicCommentForTidAndGidWithComment(std::int64_t tid, std::int64_t gid,
                                                const std::shared_ptr<TamorComment>& comment);
    // At logout: forgets the search results (the search time, total and flag stay).
    void cleanUp();

    // The execute scripts, filled with the numbers' decimal texts.
    static std::string membersScript(int count, int offset, std::int64_t gid);
    static std::string groupPageScript(std::int64_t gid);
    static std::string topicCommentsScript(std::int64_t tid, std::int64_t gid, int offset, int count);

    // Completions, public so that answers can be fed in any order: the search answer
    // (groups.search request) and the group page answer (execute request).
    void searchDidFinish(const std::shared_ptr<TamorRequest>& request);
    void groupPageDidLoad(const std::shared_ptr<TamorRequest>& request);
    // The topic comments answer: the processing step (any thread) and the completion.
    static void readTopicComments(const std::shared_ptr<TamorRequest>& request,
                                  const std::shared_ptr<board_getComments_req>& carrier);
    void topicCommentsDidLoad(const std::shared_ptr<TamorRequest>& request,
                              const std::shared_ptr<board_getComments_req>& carrier);

private:
    GroupsController() = default;
    void send(const std::shared_ptr<TamorRequest>& request);

    std::map<std::int64_t, std::shared_ptr<TamorGroup>> searchGroupsUids_;
    double lastSearchTimeGroups_ = 0;
};
