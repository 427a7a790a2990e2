// The social data layer with its requests captured and answered here: what each operation
// sends, how answers are read, merged and cached, and what is announced when.
#include <gtest/gtest.h>

#include <functional>

#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "storage/APIStorage.h"

namespace {

using core::Json;
using RequestPtr = ContactsController::RequestPtr;

class ContactsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = ContactsController::create();
        controller->setRequestSender([this](const RequestPtr& r, bool https) { sent.push_back({r, https}); });
        controller->setCountersRefresher([this] { ++refreshes; });
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            notes.push_back(n);
        });
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        core::Clock::setNow(std::nullopt);
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
    }

    // The answer arrives: processing step, then finish, as the API client runs them.
    static void answer(const RequestPtr& request, const Json& json) {
        request->buildresponse(json);
        request->runProcessingBlock();
        request->runDidFinishBlock();
    }
    static void failInTransport(const RequestPtr& request) {
        request->runDidFailedBlock(core::Error("net", -1001, "timed out"));
    }
    std::vector<core::Notification> named(const std::string& name) const {
        std::vector<core::Notification> out;
        for (const auto& n : notes)
            if (n.name == name) out.push_back(n);
        return out;
    }
    RequestPtr lastSent() const { return sent.empty() ? nullptr : sent.back().request; }
    static Json user(std::int64_t uid, const char* first = "N") {
        return {{"uid", uid}, {"first_name", first}, {"last_name", "L"}};
    }

    struct Sent {
        RequestPtr request;
        bool https;
    };
    std::shared_ptr<ContactsController> controller;
    std::vector<Sent> sent;
    std::vector<core::Notification> notes;
    int refreshes = 0;
};

// --- What each plain operation sends

TEST_F(ContactsControllerTest, OperationsSendTheirMethodWithExactlyTheirParameters) {
    const std::string shortList =
        "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,"
        "can_post,sex,photo_big";
    auto post = [](std::int64_t from, std::int64_t to, bool geo) {
        auto p = std::make_shared<TamorPost>();
        p->from_id = from;
        p->to_id = to;
        p->text = "hello";
        if (geo) {
            p->geo = std::make_shared<TamorGeo>();
            p->geo->latitude = "55.75";
            p->geo->longitude = "37.61";
        }
        return p;
    };
    struct Case {
        const char* what;
        std::function<void(ContactsController&)> call;
        const char* method;
        Json params;
        bool https;
    };
    const Case cases[] = {
        {"phone lookup", [](auto& c) { c.loadFriendsByPhones("+79001,+79002"); }, "/method/friends.getByPhones",
         {{"phones", "+79001,+79002"}, {"fields", shortList}}, true},
        {"contact import", [](auto& c) { c.importContacts("a;b"); }, "/method/account.importContacts",
         {{"contacts", "a;b"}}, true},
        {"status", [](auto& c) { c.setStatus("away"); }, "/method/status.set", {{"text", "away"}}, false},
        {"favourites ignore paging", [](auto& c) { c.loadUserFavoritesWithOffsetAndCount(40, 20); },
         "/method/fave.getUsers", {{"fields", shortList}}, false},
        {"wall page", [](auto& c) { c.loadWallForUidWithOffsetAndCount(-30, 20, 10); }, "/method/wall.get",
         {{"owner_id", -30}, {"offset", 20}, {"count", 10}, {"extended", 1}}, false},
        {"post deletion", [](auto& c) { c.deleteWallForPidAndOwner(5, 7); }, "/method/wall.delete",
         {{"owner_id", 7}, {"post_id", 5}}, false},
        {"comment deletion", [](auto& c) { c.deleteWallCommentForCidAndOwner(9, 7); }, "/method/wall.deleteComment",
         {{"owner_id", 7}, {"cid", 9}}, false},
        {"like removal", [](auto& c) { c.deleteWallLikeForPidAndOwner(5, 7); }, "/method/wall.deleteLike",
         {{"owner_id", 7}, {"post_id", 5}}, false},
        {"plain like", [](auto& c) { c.addWallLikeForPidAndOwnerWithRepostAndCommentRepostPost(5, 7, {}, {}, nullptr); },
         "/method/wall.addLike", {{"owner_id", 7}, {"post_id", 5}}, false},
        {"news without times",
         [](auto& c) { c.loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime("top", 0, 30, {}, {}); },
         "/method/newsfeed.get",
         {{"filters", "post,photo,photo_tag"}, {"offset", 0}, {"count", 30}, {"max_photos", 10}}, false},
        {"news comments",
         [](auto& c) { c.loadNewsCommentsWithStartTimeAndEndTimeWithOffsetAndCount(100, 200, 0, 20); },
         "/method/newsfeed.getComments",
         {{"filters", "post,photo,topic"}, {"start_time", 100}, {"end_time", 200}, {"offset", 0}, {"count", 20},
          {"last_comments", 1}}, false},
        {"reposts carry no filters",
         [](auto& c) {
             c.loadWallRepostsCommentsWithStartTimeAndEndTimeWithPostIdWithOffsetAndCount({}, {}, "wall7_5", 0, 20);
         },
         "/method/newsfeed.getComments",
         {{"offset", 0}, {"count", 20}, {"last_comments", 1}, {"reposts", "wall7_5"}}, false},
        {"feedback", [](auto& c) { c.loadFeedBackWithStartTimeAndEndTimeWithOffsetAndCount({}, 300, 10, 20); },
         "/method/notifications.get",
         {{"filters", "wall,mentions,comments,likes,reposts,followers,friends"}, {"end_time", 300}, {"offset", 10},
          {"count", 20}}, false},
        {"notifications viewed", [](auto& c) { c.setNotificationsAsViewed(); }, "/method/notifications.markAsViewed",
         Json::object(), false},
        {"poll", [](auto& c) { c.loadPollInfoWithIdAndOwnerId(3, -30); }, "/method/polls.getById",
         {{"owner_id", -30}, {"poll_id", 3}}, false},
        {"vote", [](auto& c) { c.addPollAnswerWithIdAndOwnerIdAndAnswerId(3, -30, 11); }, "/method/polls.addVote",
         {{"owner_id", -30}, {"poll_id", 3}, {"answer_id", 11}}, false},
        {"member's post on a group wall, with a place",
         [post](auto& c) { c.addWallPostWithAttachmentsWithServicesForOnlyFriendsSign(post(7, -30, true), "photo7_1", {}, 0, true); },
         "/method/wall.post",
         {{"owner_id", -30}, {"message", "hello"}, {"attachment", "photo7_1"}, {"friends_only", 0}, {"signed", 1},
          {"lat", "55.75"}, {"long", "37.61"}}, false},
        {"the group's own post",
         [post](auto& c) { c.addWallPostWithAttachmentsWithServicesForOnlyFriendsSign(post(-30, -30, false), {}, "twitter", {}, false); },
         "/method/wall.post",
         {{"owner_id", -30}, {"message", "hello"}, {"services", "twitter"}, {"from_group", 1}, {"signed", 0}}, false},
    };
    for (const auto& c : cases) {
        sent.clear();
        c.call(*controller);
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(sent[0].request->getMethodName(), c.method) << c.what;
        EXPECT_EQ(sent[0].request->serialize(), c.params) << c.what;
        EXPECT_EQ(sent[0].https, c.https) << c.what;
    }
}

TEST_F(ContactsControllerTest, FriendsAreAskedWithBirthdaysAndAFreshRandomNumber) {
    auto first = controller->loadFriendsForUidWithOrder(1, "hints");
    auto second = controller->loadFriendsForUidWithOrder(1, "hints");
    Json params = first->serialize();
    EXPECT_EQ(params["uid"], 1);
    EXPECT_EQ(params["order"], "hints");
    EXPECT_TRUE(params["fields"].get<std::string>().ends_with(",photo_big,bdate"));
    ASSERT_TRUE(params["random"].is_number_integer());
    EXPECT_GE(params["random"].get<std::int64_t>(), INT32_MIN);
    EXPECT_LE(params["random"].get<std::int64_t>(), INT32_MAX);
    EXPECT_NE(params["random"], second->serialize()["random"]);

    // Answered or given up on, the request is announced either way.
    answer(first, {{"response", Json::array({user(2)})}});
    failInTransport(second);
    auto posted = named(kFriendsDidLoaded);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].object, first);
    EXPECT_EQ(posted[1].object, second);
    EXPECT_FALSE(second->response);
}

// --- Friendship changes

TEST_F(ContactsControllerTest, FriendshipChangesAnnounceOnlyAnsweredRequestsAndRemovalsAtOnce) {
    struct Case {
        bool add;
        bool isRequest;
        const char* method;
        const char* announced;  // before the service answers; nullptr: nothing
    };
    const Case cases[] = {
        {true, true, "/method/friends.add", kFriendsDidAdded},
        {true, false, "/method/friends.add", nullptr},
        {false, false, "/method/friends.delete", kFriendsDidDeleted},
        {false, true, "/method/friends.delete", nullptr},
    };
    for (const auto& c : cases) {
        notes.clear();
        refreshes = 0;
        auto member = TamorUser::initWithDictionary(user(42));
        if (c.add) controller->addFriendIsRequest(member, c.isRequest);
        else controller->deleteFriendIsRequest(member, c.isRequest);
        ASSERT_TRUE(lastSent());
        EXPECT_EQ(lastSent()->getMethodName(), c.method);
        EXPECT_EQ(lastSent()->serialize(), (Json{{"uid", 42}}));
        if (c.announced) {
            ASSERT_EQ(notes.size(), 1u) << c.method;
            EXPECT_EQ(notes[0].name, c.announced);
            EXPECT_EQ(notes[0].object, member);
        } else {
            EXPECT_TRUE(notes.empty()) << c.method;
        }
        EXPECT_EQ(refreshes, 0);
        // The counters follow the answer, refusals included.
        answer(lastSent(), {{"error", {{"error_code", 15}, {"error_msg", "Access denied"}}}});
        EXPECT_EQ(refreshes, 1);
    }
}

// --- People search

TEST_F(ContactsControllerTest, SearchAppliesOnlyAnswersAskedLaterThanTheLastAppliedOne) {
    core::Clock::setNow(1000);
    auto older = controller->searchUsersWithOffsetAndCount("an", 0, 20);
    core::Clock::setNow(1001);
    auto newer = controller->searchUsersWithOffsetAndCount("ann", 0, 20);
    EXPECT_TRUE(controller->searching);

    answer(newer, {{"response", Json::array({2, user(1), user(2)})}});
    answer(older, {{"response", Json::array({9, user(3)})}});
    ASSERT_EQ(controller->searchUsersArray.size(), 2u);
    EXPECT_EQ(controller->searchUsersArray[0]->uid.toInt64(), 1);
    EXPECT_EQ(controller->totalUsersSearchCount, 2);
    EXPECT_FALSE(controller->searching);
    auto posted = named(kUsersDidSearch);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].value, 1);

    // A further page adds only members not yet listed and keeps the first page's total.
    core::Clock::setNow(1002);
    auto next = controller->searchUsersWithOffsetAndCount("ann", 20, 20);
    EXPECT_EQ(controller->totalUsersSearchCount, 2);
    answer(next, {{"response", Json::array({50, user(2), user(4)})}});
    std::vector<std::int64_t> uids;
    for (const auto& u : controller->searchUsersArray) uids.push_back(u->uid.toInt64());
    EXPECT_EQ(uids, (std::vector<std::int64_t>{1, 2, 4}));
    EXPECT_EQ(controller->totalUsersSearchCount, 2);
    EXPECT_EQ(controller->searchUsersUids.size(), 3u);
}

// The member typed on: the answer to the older query arrives first, yet it is not shown.
TEST_F(ContactsControllerTest, SearchDropsAnAnswerToAQueryTypedOverEvenWhenItArrivesFirst) {
    core::Clock::setNow(3000);
    auto older = controller->searchUsersWithOffsetAndCount("an", 0, 20);
    auto newer = controller->searchUsersWithOffsetAndCount("ann", 0, 20);
    answer(older, {{"response", Json::array({9, user(3)})}});
    EXPECT_TRUE(controller->searchUsersArray.empty());
    EXPECT_TRUE(controller->searching);
    EXPECT_TRUE(named(kUsersDidSearch).empty());
    answer(newer, {{"response", Json::array({1, user(1)})}});
    ASSERT_EQ(controller->searchUsersArray.size(), 1u);
    EXPECT_EQ(controller->searchUsersArray[0]->uid.toInt64(), 1);
}

TEST_F(ContactsControllerTest, AFailedSearchStopsSearchingAndSaysSo) {
    for (bool inTransport : {true, false}) {
        SCOPED_TRACE(inTransport ? "transport gave up" : "service refused");
        auto request = controller->searchUsersWithOffsetAndCount("ann", 0, 20);
        EXPECT_FALSE(controller->searchFailed);
        if (inTransport) failInTransport(request);
        else answer(request, {{"error", {{"error_code", 6}, {"error_msg", "Too many requests"}}}});
        EXPECT_FALSE(controller->searching);
        EXPECT_TRUE(controller->searchFailed);
        auto posted = named(kUsersDidSearch);
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(posted.back().value, -1);
    }
    // The next search starts afresh.
    controller->searchUsersWithOffsetAndCount("anna", 0, 20);
    EXPECT_FALSE(controller->searchFailed);
}

TEST_F(ContactsControllerTest, CleanUpForgetsResultsAndFriendsButALateNewerAnswerStillApplies) {
    core::Clock::setNow(2000);
    auto late = controller->searchUsersWithOffsetAndCount("b", 0, 20);
    controller->currentUserFriends = std::make_shared<ContactsController::Users>();
    controller->currentUserFriendsUids = std::make_shared<ContactsController::UsersByUid>();
    controller->searchUsersArray.push_back(TamorUser::initWithDictionary(user(9)));
    controller->totalUsersSearchCount = 7;

    controller->cleanUp();
    EXPECT_TRUE(controller->searchUsersArray.empty());
    EXPECT_FALSE(controller->currentUserFriends);
    EXPECT_FALSE(controller->currentUserFriendsUids);
    EXPECT_EQ(controller->totalUsersSearchCount, 0);

    answer(late, {{"response", Json::array({1, user(5)})}});
    ASSERT_EQ(controller->searchUsersArray.size(), 1u);
    EXPECT_EQ(controller->lastSearchTimeUsers, 2000);
}

// --- Composite calls

TEST_F(ContactsControllerTest, CompositeCallsAnnounceTheirCarrierWithTheCallersGuid) {
    struct Case {
        const char* name;
        std::function<RequestPtr(ContactsController&)> call;
        Json result;  // the script's result
        std::function<void(const RequestPtr& carrier)> check;
    };
    const Case cases[] = {
        {kSuggestionsDidLoaded, [](auto& c) { return c.loadSuggestionsWithOffsetAndCount(0, 20); },
         Json::array({user(3), user(4)}),
         [](const RequestPtr& carrier) {
             auto r = carrier->responseAs<friends_getSuggestions_res>();
             ASSERT_TRUE(r && r->users);
             EXPECT_EQ(r->users->size(), 2u);
             EXPECT_EQ(carrier->serialize(), (Json{{"offset", 0}, {"count", 20}}));
         }},
        {kMutualFriendsDidLoaded, [](auto& c) { return c.loadMutualFriendsForUid(8); }, Json::array({user(3)}),
         [](const RequestPtr& carrier) {
             auto r = carrier->responseAs<friends_getMutual_res>();
             ASSERT_TRUE(r && r->users);
             EXPECT_EQ(r->users->size(), 1u);
             EXPECT_EQ(carrier->serialize(), (Json{{"target_uid", 8}}));
         }},
        {kFollowersDidLoaded, [](auto& c) { return c.loadFollowersForUidWithOffsetAndCount(8, 0, 30); },
         {{"users", Json::array({user(3), user(5)})}, {"count", 12}},
         [](const RequestPtr& carrier) {
             auto r = carrier->responseAs<subscriptions_getFollowers_res>();
             ASSERT_TRUE(r && r->users);
             EXPECT_EQ(r->users->size(), 2u);
             EXPECT_EQ(r->count.toInt(), 12);
         }},
        {kRequestsDidLoaded, [](auto& c) { return c.loadRequestsWithOffsetAndCount(0, 10); },
         {{"req", Json::array({{{"uid", 5}, {"message", "hi"}, {"mutual", {{"count", 1}, {"users", {7}}}}}})},
          {"users", Json::array({user(5), user(7)})},
          {"cities", Json::array({{{"cid", 77}, {"name", "C"}}})},
          {"countries", Json::array({{{"cid", 78}, {"name", "K"}}})}},
         [](const RequestPtr& carrier) {
             auto r = carrier->responseAs<friends_getRequests_res>();
             ASSERT_TRUE(r && r->users);
             ASSERT_EQ(r->users->size(), 1u);
             EXPECT_EQ((*r->users)[0]->mutual.size(), 1u);
             auto storage = APIStorage::sharedStorage();
             EXPECT_TRUE(storage->getUser(5));
             EXPECT_TRUE(storage->getUser(7));
             EXPECT_TRUE(storage->getCity(77));
             EXPECT_TRUE(storage->getCountry(78));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto execute = c.call(*controller);
        ASSERT_EQ(execute, lastSent());
        EXPECT_EQ(execute->getMethodName(), "/method/execute");
        execute->senderGUID = "screen-1";
        answer(execute, {{"response", c.result}});
        auto posted = named(c.name);
        ASSERT_EQ(posted.size(), 1u);
        ASSERT_TRUE(posted[0].object);
        EXPECT_NE(posted[0].object, execute);
        auto carrier = posted[0].objectAs<TamorRequest>();
        EXPECT_EQ(carrier->senderGUID, "screen-1");
        c.check(carrier);

        // Given up on by the transport: the same carrier kind, without a result.
        notes.clear();
        auto again = c.call(*controller);
        again->senderGUID = "screen-2";
        failInTransport(again);
        posted = named(c.name);
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].objectAs<TamorRequest>()->senderGUID, "screen-2");
        EXPECT_FALSE(posted[0].objectAs<TamorRequest>()->response);
        notes.clear();
    }
}

TEST_F(ContactsControllerTest, ScriptsTakeTheirArgumentsAsDecimalLiteralsOnly) {
    auto code = [&](const RequestPtr& r) { return r->serialize()["code"].get<std::string>(); };
    EXPECT_NE(code(controller->loadRequestsWithOffsetAndCount(40, 20)).find("\"offset\": 40, \"count\": 20"),
              std::string::npos);
    EXPECT_NE(code(controller->loadFollowersForUidWithOffsetAndCount(-7, 0, 30)).find("\"uid\": -7"),
              std::string::npos);
    EXPECT_NE(code(controller->loadUser(123456789012)).find("var id = 123456789012;"), std::string::npos);
}

// --- Full profile

TEST_F(ContactsControllerTest, FullProfileIsMergedFromEveryPartOfTheScriptsResult) {
    Json full = user(7, "Ivan");
    full["relation"] = 4;
    full["relatives"] = Json::array({{{"uid", -1}, {"type", "child"}},
                                     {{"uid", 8}, {"type", "sibling"}},
                                     {{"uid", -5}, {"type", "grandparent"}}});
    full["counters"] = {{"photos", 10}, {"friends", 3}};
    Json result = {{"full", Json::array({full})},
                   {"docs", 4},
                   {"ru", Json::array({user(8)})},
                   {"rp", Json::array({user(9, "Partner")})},
                   {"city", Json::array({{{"cid", 3}, {"name", "Town"}}})},
                   {"full_gen", Json::array({{{"first_name", "Ivana"}, {"last_name", "Gen"}}})},
                   {"full_ins", Json::array({{{"first_name", "Ivanom"}, {"last_name", "Ins"}}})},
                   {"full_dat", Json::array({{{"first_name", "Ivanu"}, {"last_name", "Dat"}}})},
                   {"photos", Json::array({{{"pid", 1}, {"owner_id", 7}}})},
                   {"friend", Json::array({{{"uid", 7}, {"friend_status", 2}}})},
                   {"status", {{"text", "x"}, {"audio", {{"aid", 5}, {"owner_id", 7}, {"artist", "A"}, {"title", "T"}}}}},
                   {"wp", 3},
                   {"sp", 5},
                   {"wp2", 2}};
    answer(controller->loadUser(7), {{"response", result}});

    auto posted = named(kUserDidLoaded);
    ASSERT_EQ(posted.size(), 1u);
    auto u = posted[0].objectAs<TamorUser>();
    ASSERT_TRUE(u);
    auto storage = APIStorage::sharedStorage();
    EXPECT_EQ(u, storage->getUser(7));
    ASSERT_TRUE(u->relatives);
    ASSERT_EQ(u->relatives->size(), 2u);
    EXPECT_EQ((*u->relatives)[0]->uid.toInt64(), 9);
    EXPECT_EQ((*u->relatives)[0]->type.json(), "4");
    EXPECT_EQ((*u->relatives)[1]->uid.toInt64(), 8);
    EXPECT_EQ(u->relation.toInt(), 0);
    EXPECT_EQ(u->counters->photos.toInt(), 20);
    EXPECT_EQ(u->counters->documents.toInt(), 4);
    EXPECT_EQ(u->first_name_gen.toString(), "Ivana");
    EXPECT_EQ(u->last_name_ins.toString(), "Ins");
    EXPECT_EQ(u->first_name_dat.toString(), "Ivanu");
    EXPECT_EQ(u->friendState.toInt(), 2);
    ASSERT_TRUE(u->activity_audio);
    ASSERT_TRUE(u->photos);
    EXPECT_EQ(u->photos->size(), 1u);
    EXPECT_TRUE(storage->getUser(8));
    EXPECT_TRUE(storage->getUser(9));
    EXPECT_TRUE(storage->getCity(3));
}

TEST_F(ContactsControllerTest, FullProfileWithoutAMemberPostsNothingAndATransportFailurePostsNoMember) {
    answer(controller->loadUser(7), {{"response", {{"full", Json::array()}, {"docs", 1}}}});
    answer(controller->loadUser(7), {{"error", {{"error_code", 113}, {"error_msg", "Invalid user id"}}}});
    EXPECT_TRUE(named(kUserDidLoaded).empty());
    failInTransport(controller->loadUser(7));
    auto posted = named(kUserDidLoaded);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FALSE(posted[0].object);
}

TEST_F(ContactsControllerTest, FullProfileToleratesPartsOfTheWrongKind) {
    Json result = {{"full", Json::array({user(7)})}, {"friend", Json::array({5})}, {"status", "busy"},
                   {"photos", Json::object()}, {"rp", Json::array({3})}, {"wp", "x"}, {"docs", Json::array()},
                   {"full_gen", Json::array({"name"})}, {"ru", Json::array({1, nullptr})}};
    answer(controller->loadUser(7), {{"response", result}});
    auto posted = named(kUserDidLoaded);
    ASSERT_EQ(posted.size(), 1u);
    auto u = posted[0].objectAs<TamorUser>();
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->friendState.empty());
    EXPECT_FALSE(u->activity_audio);
    EXPECT_FALSE(u->photos);
    EXPECT_TRUE(u->first_name_gen.empty());
}

// --- Walls and news

TEST_F(ContactsControllerTest, WallCommentsCacheTheAddresseesWithTheirDativeNames) {
    auto storage = APIStorage::sharedStorage();
    storage->addUser(TamorUser::initWithDictionary(user(21, "Known")));
    auto execute = controller->loadWallCommentsForPidAndOwnerWithOffsetAndCount(5, 7, 0, 20);
    execute->senderGUID = "comments";
    Json comment = {{"cid", 1}, {"from_id", 30}, {"text", "t"}, {"date", 1}};
    Json result = {
        {"comments", Json::array({3, comment, comment, comment})},
        {"users", Json::array({user(30, "Author")})},
        {"users2", Json::array({user(21, "Knownu"), user(22, "Newu"), user(23, "Otheru")})},
        {"users3", Json::array({user(21, "Known"), user(23, "Other")})},
    };
    answer(execute, {{"response", result}});

    auto posted = named(kWallCommentsDidLoaded);
    ASSERT_EQ(posted.size(), 1u);
    auto carrier = posted[0].objectAs<wall_getComments_req>();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->senderGUID, "comments");
    auto page = carrier->responseAs<wall_getComments_res>();
    ASSERT_TRUE(page && page->comments);
    EXPECT_EQ(page->comments->size(), 3u);
    EXPECT_TRUE(storage->getUser(30));
    for (auto [uid, dative] : {std::pair{21, "Knownu"}, {22, "Newu"}, {23, "Otheru"}}) {
        auto u = storage->getUser(uid);
        ASSERT_TRUE(u) << uid;
        EXPECT_EQ(u->first_name_dat.toString(), dative);
    }
    EXPECT_EQ(storage->getUser(21)->first_name.toString(), "Known");
    EXPECT_TRUE(storage->getUser(22)->first_name.empty());
}

TEST_F(ContactsControllerTest, SavedCommentsLikesAndPostsAreAnnouncedWithTheirNewIdsRefusalsAreNot) {
    auto comment = std::make_shared<TamorComment>();
    comment->text = "nice";
    comment->reply_to_cid = 4;
    controller->addWallCommentForPidAndOwnerWithComment(5, 7, comment);
    EXPECT_EQ(lastSent()->serialize(), (Json{{"owner_id", 7}, {"post_id", 5}, {"text", "nice"}, {"reply_to_cid", 4}}));
    answer(lastSent(), {{"error", {{"error_code", 15}, {"error_msg", "Access denied"}}}});
    EXPECT_TRUE(notes.empty());
    EXPECT_TRUE(comment->cid.empty());
    controller->addWallCommentForPidAndOwnerWithComment(5, 7, comment);
    answer(lastSent(), {{"response", {{"cid", 88}}}});
    ASSERT_EQ(named(kWallCommentAdded).size(), 1u);
    EXPECT_EQ(comment->cid.toInt(), 88);

    controller->addWallLikeForPidAndOwnerWithRepostAndCommentRepostPost(5, 7, {}, {}, nullptr);
    answer(lastSent(), {{"response", {{"likes", 3}}}});
    EXPECT_TRUE(named(kWallPostAdded).empty());
    auto repost = std::make_shared<TamorPost>();
    controller->addWallLikeForPidAndOwnerWithRepostAndCommentRepostPost(5, 7, 1, "look", repost);
    EXPECT_EQ(lastSent()->serialize(), (Json{{"owner_id", 7}, {"post_id", 5}, {"repost", 1}, {"message", "look"}}));
    answer(lastSent(), {{"response", {{"likes", 4}, {"reposts", 1}, {"reposted_post_id", 301}}}});
    auto posted = named(kWallPostAdded);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].object, repost);
    EXPECT_EQ(repost->id.toInt(), 301);

    auto post = std::make_shared<TamorPost>();
    post->to_id = 7;
    post->text = "mine";
    controller->addWallPostWithAttachmentsWithServicesForOnlyFriendsSign(post, {}, {}, {}, false);
    answer(lastSent(), {{"response", {{"post_id", 302}}}});
    EXPECT_EQ(named(kWallPostAdded).size(), 2u);
    EXPECT_EQ(post->id.toInt(), 302);
}

TEST_F(ContactsControllerTest, PagesCacheTheirAuthorsBeforeTheyAreAnnouncedAndFailuresStillAnnounce) {
    auto storage = APIStorage::sharedStorage();
    bool authorsCached = false;
    core::NotificationCenter::defaultCenter().addObserver(&authorsCached, kWallDidLoaded, [&](const core::Notification&) {
        authorsCached = storage->getUser(15) && storage->getGroup(30);
    });
    auto wall = controller->loadWallForUidWithOffsetAndCount(1, 0, 20);
    answer(wall, {{"response",
                   {{"wall", Json::array({1, {{"id", 6}, {"from_id", 15}, {"to_id", 1}}})},
                    {"profiles", Json::array({user(15)})},
                    {"groups", Json::array({{{"gid", 30}, {"name", "G"}}})}}}});
    core::NotificationCenter::defaultCenter().removeObserver(&authorsCached);
    EXPECT_TRUE(authorsCached);
    EXPECT_EQ(named(kWallDidLoaded).size(), 1u);

    controller->loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime({}, {}, {}, {}, {});
    failInTransport(lastSent());
    auto posted = named(kNewsDidLoaded);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].object, lastSent());
    EXPECT_FALSE(lastSent()->response);
}

}  // namespace
