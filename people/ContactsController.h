#pragma once
// The process-wide data layer for people, walls, news, comments and polls. Each operation
// builds one request of the method catalogue, sends it through the API client and, when the
// answer (or the transport's final failure) arrives on the main thread, announces it under the
// names in ContactsNotifications.h. Operations with a result return the request to bind to
// the caller's GUID; for composite calls that is the execute request, while the notification
// carries a carrier request of the main method (never sent) that holds the parsed result and
// the same senderGUID.
//
// Service errors reach the finish step like any answer: the request's response then holds
// error_code and error_msg for the observer to read. Main thread only, apart from the
// processing steps that the API client runs on its JSON queue, which touch only their own
// answer and carrier.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorRequest.h"
#include "platform/core/Object.h"

class TamorComment;
class TamorPost;
class TamorUser;

class ContactsController : public core::Object {
public:
    using Users = std::vector<std::shared_ptr<TamorUser>>;
    using UsersByUid = std::map<std::int64_t, std::shared_ptr<TamorUser>>;
    using RequestPtr = std::shared_ptr<TamorRequest>;
    using RequestSender = std::function<void(const RequestPtr& request, bool viaHTTPS)>;

    // The one instance of the process, made on first use.
    static std::shared_ptr<ContactsController> sharedController();
    // A separate instance in the state of a fresh start (tests).
    static std::shared_ptr<ContactsController> create();

    // Where requests go: the API client unless set (tests capture them here). viaHTTPS is
    // true for the calls that always use the secure transport.
    void setRequestSender(RequestSender sender) { requestSender_ = std::move(sender); }
    // What refreshes the unread counters after a friendship change: the messaging engine's
    // refresh unless set (tests).
    void setCountersRefresher(std::function<void()> refresher) { countersRefresher_ = std::move(refresher); }

    // --- The signed-in member's friends: filled and shared by the view that shows them, read
    // by other screens. Empty pointers until a view hands its list over.
    std::shared_ptr<Users> currentUserFriends;
    std::shared_ptr<UsersByUid> currentUserFriendsUids;
    std::optional<double> currentUserUpdateTime;  // seconds since 1970

    // --- The global people search: results in arrival order, each member once.
    Users searchUsersArray;
    UsersByUid searchUsersUids;
    int totalUsersSearchCount = 0;
    bool searching = false;
    // The latest search failed (the transport gave up or the service refused it); cleared
    // when the next one starts.
    bool searchFailed = false;
    double lastSearchTimeUsers = 0;  // request time of the answer applied last

    // The JPEG file of the profile photo upload under way.
    std::optional<std::string> uploadingImage;

    // --- People

    RequestPtr loadFriendsForUidWithOrder(std::int64_t uid, const std::string& order);
    RequestPtr loadRequestsWithOffsetAndCount(int offset, int count);
    RequestPtr loadSuggestionsWithOffsetAndCount(int offset, int count);
    // Announces the cached member, or no member when the transport gave up.
    RequestPtr loadUser(std::int64_t uid);
    // isRequest: the member is answering an incoming request (add) or declining one (delete).
    void addFriendIsRequest(const std::shared_ptr<TamorUser>& user, bool isRequest);
    void deleteFriendIsRequest(const std::shared_ptr<TamorUser>& user, bool isRequest);
    void loadFriendsByPhones(const std::string& phones);
    // done (when set) learns whether the service took the numbers: true only for an answer
    // without an error, false when the service refused them or the transport gave up.
    void importContacts(const std::string& contacts, std::function<void(bool accepted)> done = nullptr);
    RequestPtr searchUsersWithOffsetAndCount(const std::string& query, int offset, int count);
    void setStatus(const std::string& text);
    RequestPtr loadMutualFriendsForUid(std::int64_t uid);
    RequestPtr loadFollowersForUidWithOffsetAndCount(std::int64_t uid, std::int64_t offset, std::int64_t count);
    // The service pages nothing here: the same request goes out whatever the arguments.
    RequestPtr loadUserFavoritesWithOffsetAndCount(std::int64_t offset, std::int64_t count);
    // Uploads the JPEG file at path as the member's profile photo, with the loading overlay
    // showing progress; the file is deleted whatever the outcome. Reloads the member's
    // profile when the photo was saved.
    void setProfileImage(const std::string& path);
    // Logout: forgets the search results and the friends cache.
    void cleanUp();

    // --- Walls

    RequestPtr loadWallForUidWithOffsetAndCount(std::int64_t owner, int offset, int count);
    void deleteWallForPidAndOwner(std::int64_t postId, std::int64_t owner);
    void deleteWallCommentForCidAndOwner(std::int64_t cid, std::int64_t owner);
    void deleteWallLikeForPidAndOwner(std::int64_t postId, std::int64_t owner);
    RequestPtr loadWallCommentsForPidAndOwnerWithOffsetAndCount(std::int64_t postId, std::int64_t owner, int offset,
                                                                int count);
    // A like, or with repostPost a repost, which then gets the new post's id and is announced.
    void addWallLikeForPidAndOwnerWithRepostAndCommentRepostPost(std::int64_t postId, std::int64_t owner,
                                                                 std::optional<std::int64_t> repost,
                                                                 const std::optional<std::string>& message,
                                                                 const std::shared_ptr<TamorPost>& repostPost);
    // The comment gets its cid from the service's answer and is announced.
    void addWallCommentForPidAndOwnerWithComment(std::int64_t postId, std::int64_t owner,
                                                 const std::shared_ptr<TamorComment>& comment);
    // The post (its to_id names the wall) gets its id from the service's answer and is announced.
    void addWallPostWithAttachmentsWithServicesForOnlyFriendsSign(const std::shared_ptr<TamorPost>& post,
                                                                 const std::optional<std::string>& attachments,
                                                                 const std::optional<std::string>& services,
                                                                 std::optional<std::int64_t> friendsOnly, bool sign);

    // --- News, feedback and polls. Arguments left empty are not sent. The news, comments and
    // feedback requests are bound to no screen.

    void loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime(const std::optional<std::string>& from,
                                                                  std::optional<std::int64_t> offset,
                                                                  std::optional<std::int64_t> count,
                                                                  std::optional<std::int64_t> startTime,
                                                                  std::optional<std::int64_t> endTime);
    void setNotificationsAsViewed();
    void loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(std::optional<std::int64_t> startTime,
                                                                   std::optional<std::int64_t> endTime,
                                                                   std::optional<std::int64_t> offset,
                                                                   std::optional<std::int64_t> count);
    // postReference: "wall<owner>_<post id>".
    RequestPtr loadWallRepostsCommentsWithStartTimeAndEndTimeWithPostIdWithOffsetAndCount(
        std::optional<std::int64_t> startTime, std::optional<std::int64_t> endTime, const std::string& postReference,
        std::optional<std::int64_t> offset, std::optional<std::int64_t> count);
    void loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount(std::optional<std::int64_t> startTime,
                                                               std::optional<std::int64_t> endTime,
                                                               std::optional<std::int64_t> offset,
                                                               std::optional<std::int64_t> count);
    void loadPollInfoWithIdAndOwnerId(std::int64_t pollId, std::int64_t owner);
    void addPollAnswerWithIdAndOwnerIdAndAnswerId(std::int64_t pollId, std::int64_t owner, std::int64_t answerId);

    ContactsController() = default;

private:
    void send(const RequestPtr& request, bool viaHTTPS = false);
    // Finish and failure both announce the request under name.
    void announceEitherWay(const RequestPtr& request, const char* name);
    // A composite call: both completions copy the execute request's GUID to the carrier and
    // announce the carrier; finish first lets `fill` give the carrier its result.
    void announceCarrier(const RequestPtr& execute, const RequestPtr& carrier, const char* name,
                         std::function<void(const RequestPtr& execute)> fill = nullptr);
    void refreshCounters();
    void sendFriendshipChange(const RequestPtr& request);
    void searchDidAnswer(const RequestPtr& request, std::uint64_t serial);
    void searchDidFail(std::uint64_t serial);
    // Each step of a profile photo upload carries its own file, so an upload started while
    // another runs never deletes or sends the other's file.
    void profileUploadServerDidAnswer(const RequestPtr& request, const std::string& path);
    void profilePhotoDidUpload(const core::Json& answer, const std::string& path);
    void profilePhotoUploadDidEnd(const std::string& path);

    RequestSender requestSender_;
    std::function<void()> countersRefresher_;
    // Counts the searches started: an answer to any but the latest one is stale, since the
    // member has typed on since.
    std::uint64_t latestSearch_ = 0;
};
