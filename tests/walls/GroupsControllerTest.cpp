// The groups and boards data controller: the search's staleness rules and the group page's
// counters from hand-made answers, then every call against the simulator.
#include <gtest/gtest.h>

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/BoardMethods.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorCounters.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"

namespace {

using core::Json;

// Every notification posted while a test runs.
class Recorder {
public:
    Recorder() {
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            // The transport's operations post from the network thread; the engine posts on this one.
            if (!core::RunLoop::isMainThread()) return;
            notes.push_back(n);
        });
    }
    ~Recorder() { core::NotificationCenter::defaultCenter().removeObserver(this); }
    int count(const std::string& name) const {
        return static_cast<int>(std::count_if(notes.begin(), notes.end(), [&](const auto& n) { return n.name == name; }));
    }
    const core::Notification* last(const std::string& name) const {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Runs the main loop until name has been posted more than `already` times.
    const core::Notification* waitFor(const std::string& name, int already = 0) {
        core::RunLoop::main().runUntil([&] { return count(name) > already; }, 15);
        return last(name);
    }
    std::vector<core::Notification> notes;
};

std::shared_ptr<TamorRequest> searchAnswer(double time, int offset, const Json& response) {
    auto request = std::make_shared<groups_search_req>();
    request->requestTime = time;
    request->offset = offset;
    request->q = "x";
    auto answer = std::make_shared<groups_search_res>();
    answer->initWithDictionary(response);
    request->response = answer;
    return request;
}

Json groupsPage(int total, std::initializer_list<int> gids) {
    Json r = Json::array({total});
    for (int gid : gids) r.push_back({{"gid", gid}, {"name", "g" + std::to_string(gid)}});
    return {{"response", r}};
}

std::vector<std::int64_t> listedGids() {
    std::vector<std::int64_t> out;
    for (const auto& g : GroupsController::sharedController()->searchGroupsArray) out.push_back(g->gid.toInt64());
    return out;
}

class GroupsSearch : public ::testing::Test {
protected:
    void SetUp() override {
        core::Clock::setNow(1'700'000'000.0);
        // Start each case from a clean search whose clearing time lies in the past.
        controller->searchGroupsWithOffsetAndCount("", 0, 0);
        controller->searchingGroups = false;
        controller->totalGroupsSearchCount = 0;
        core::Clock::advance(1);
    }
    void TearDown() override { core::Clock::setNow(std::nullopt); }
    std::shared_ptr<GroupsController> controller = GroupsController::sharedController();
    Recorder notes;
};

TEST_F(GroupsSearch, EmptyQueryClearsSendsNothingAndKeepsTheFlag) {
    controller->searchDidFinish(searchAnswer(core::Clock::now(), 0, groupsPage(3, {1, 2})));
    controller->searchingGroups = true;
    core::Clock::advance(1);
    EXPECT_EQ(controller->searchGroupsWithOffsetAndCount("", 0, 20), nullptr);
    EXPECT_TRUE(controller->searchGroupsArray.empty());
    EXPECT_TRUE(controller->searchingGroups);
    EXPECT_EQ(controller->totalGroupsSearchCount, 3);
    ASSERT_NE(notes.last(kGroupsSearchResultsUpdated), nullptr);
    EXPECT_EQ(notes.last(kGroupsSearchResultsUpdated)->value, 1);
}

TEST_F(GroupsSearch, OnlyALaterSearchCanReplaceAnEarlierOne) {
    const double a = core::Clock::now(), b = a + 1;
    // B answers first: A's late answer is dropped without a post.
    controller->searchDidFinish(searchAnswer(b, 0, groupsPage(5, {7, 8})));
    const int posts = notes.count(kGroupsSearchResultsUpdated);
    controller->searchDidFinish(searchAnswer(a, 0, groupsPage(9, {1})));
    EXPECT_EQ(listedGids(), (std::vector<std::int64_t>{7, 8}));
    EXPECT_EQ(controller->totalGroupsSearchCount, 5);
    EXPECT_EQ(notes.count(kGroupsSearchResultsUpdated), posts);
    // The same request time again is stale too.
    controller->searchDidFinish(searchAnswer(b, 0, groupsPage(1, {3})));
    EXPECT_EQ(listedGids(), (std::vector<std::int64_t>{7, 8}));
    // In order, the later first page replaces the earlier results.
    controller->searchDidFinish(searchAnswer(b + 1, 0, groupsPage(2, {4})));
    EXPECT_EQ(listedGids(), (std::vector<std::int64_t>{4}));
}

TEST_F(GroupsSearch, AnAnswerToASearchMadeBeforeClearingIsDropped) {
    const double sent = core::Clock::now();
    core::Clock::advance(1);
    controller->searchGroupsWithOffsetAndCount("", 0, 20);
    controller->searchDidFinish(searchAnswer(sent, 0, groupsPage(2, {1, 2})));
    EXPECT_TRUE(controller->searchGroupsArray.empty());
}

TEST_F(GroupsSearch, FurtherPagesAppendOnlyNewGroupsAndKeepTheTotal) {
    const double t = core::Clock::now();
    controller->searchDidFinish(searchAnswer(t, 0, groupsPage(40, {1, 2})));
    controller->searchDidFinish(searchAnswer(t + 1, 2, groupsPage(41, {2, 3})));
    EXPECT_EQ(listedGids(), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(controller->totalGroupsSearchCount, 40);
}

TEST_F(GroupsSearch, AnErrorAnswerAtOffsetZeroIsAnEmptyResult) {
    const double t = core::Clock::now();
    controller->searchDidFinish(searchAnswer(t, 0, groupsPage(4, {1, 2})));
    controller->searchingGroups = true;
    controller->searchDidFinish(searchAnswer(t + 1, 0, {{"error", {{"error_code", 6}, {"error_msg", "too many"}}}}));
    EXPECT_TRUE(controller->searchGroupsArray.empty());
    EXPECT_EQ(controller->totalGroupsSearchCount, 0);
    EXPECT_FALSE(controller->searchingGroups);
}

// --- the group page's answer ---

std::shared_ptr<TamorRequest> pageAnswer(const Json& result) {
    auto request = std::make_shared<execute_req>();
    auto answer = std::make_shared<execute_res>();
    answer->initWithDictionary({{"response", result}});
    request->response = answer;
    return request;
}

class GroupPage : public ::testing::Test {
protected:
    void TearDown() override { APIStorage::sharedStorage()->cleanUp(); }
    std::shared_ptr<TamorGroup> load(const Json& result) {
        GroupsController::sharedController()->groupPageDidLoad(pageAnswer(result));
        auto n = notes.last(kGroupDidFinishLoading);
        return n ? n->objectAs<TamorGroup>() : nullptr;
    }
    Recorder notes;
};

TEST_F(GroupPage, PhotoAndDocumentCounts) {
    struct Case {
        const char* name;
        Json extra;
        std::optional<std::int64_t> photos;
        std::optional<std::int64_t> documents;
    };
    const Case cases[] = {
        {"count plus wall album, saved unreadable", {{"photos", {12}}, {"wp", 3}, {"sp", nullptr}, {"docs", 2}}, 15, 2},
        {"no photo count, both albums unreadable", {{"photos", 7}, {"wp", nullptr}, {"sp", nullptr}}, std::nullopt, 0},
        {"albums missing count as zero", {{"photos", {4}}, {"docs", nullptr}}, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        Json result = {{"info", {{"gid", 30001}, {"name", "Club"}}}};
        result.update(c.extra);
        auto group = load(result);
        ASSERT_TRUE(group) << c.name;
        ASSERT_TRUE(group->counters) << c.name;
        if (c.photos) EXPECT_EQ(group->counters->photos.toInt64(), *c.photos) << c.name;
        else EXPECT_TRUE(group->counters->photos.empty()) << c.name;
        if (c.documents) EXPECT_EQ(group->counters->documents.toInt64(), *c.documents) << c.name;
        else EXPECT_TRUE(group->counters->documents.empty()) << c.name;
    }
}

TEST_F(GroupPage, UpdatesTheCachedGroupWithFreshCountersAndStatus) {
    auto cached = TamorGroup::initWithDictionary({{"gid", 30002}, {"name", "Old name"}});
    cached->counters = std::make_shared<TamorCounters>();
    cached->counters->videos = 99;
    APIStorage::sharedStorage()->addGroup(cached);
    auto group = load({{"info", {{"gid", 30002}, {"name", "New name"}}},
                       {"nmem", 18},
                       {"ntop", 4},
                       {"nvid", nullptr},
                       {"can_add_topics", 1},
                       {"status", {{"text", "Fish &amp; chips"}}}});
    ASSERT_EQ(group, cached);
    EXPECT_EQ(group->name.toString(), "New name");
    EXPECT_EQ(group->counters->followers.toInt(), 18);
    EXPECT_EQ(group->counters->topics.toInt(), 4);
    EXPECT_TRUE(group->counters->videos.empty());
    EXPECT_TRUE(group->can_add_topics.toBool());
    EXPECT_EQ(group->status.toString(), "Fish & chips");
}

TEST_F(GroupPage, AnswersWithoutInfoPostNothing) {
    for (const Json& result : {Json(nullptr), Json(Json::array()), Json{{"info", false}}, Json{{"nmem", 3}}})
        GroupsController::sharedController()->groupPageDidLoad(pageAnswer(result));
    EXPECT_EQ(notes.count(kGroupDidFinishLoading), 0);
}

TEST_F(GroupPage, TopicCommentsCacheAuthorsAndDativeNamesOfAnsweredMembers) {
    auto storage = APIStorage::sharedStorage();
    storage->addUser(TamorUser::initWithDictionary({{"uid", 4}, {"first_name", "Ivan"}, {"last_name", "Petrov"}}));
    auto request = pageAnswer(
        {{"comments",
          {{"comments", {2, {{"id", 10}, {"from_id", 4}, {"text", "hi"}}, {{"id", 11}, {"from_id", 5}, {"text", "yo"}}}},
           {"profiles", {{{"uid", 5}, {"first_name", "Olga"}, {"last_name", "Sidorova"}}}}}},
         {"users2", {{{"uid", 4}, {"first_name", "Ivanu"}, {"last_name", "Petrovu"}},
                     {{"uid", 77}, {"first_name", "Annе"}, {"last_name", "Kovu"}}}},
         {"users3", {{{"uid", 4}, {"first_name", "Ivan"}, {"last_name", "Petrov"}}}}});
    request->senderGUID = "thread";
    auto carrier = std::make_shared<board_getComments_req>();
    GroupsController::readTopicComments(request, carrier);
    GroupsController::sharedController()->topicCommentsDidLoad(request, carrier);

    auto n = notes.last(kTopicCommentsDidLoaded);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->objectAs<board_getComments_req>(), carrier);
    EXPECT_EQ(carrier->senderGUID, "thread");
    auto page = carrier->responseAs<board_getComments_res>();
    ASSERT_TRUE(page && page->comments);
    EXPECT_EQ(page->comments->size(), 2u);
    ASSERT_TRUE(storage->getUser(5));
    EXPECT_EQ(storage->getUser(4)->first_name_dat.toString(), "Ivanu");
    EXPECT_EQ(storage->getUser(4)->first_name.toString(), "Ivan");
    // A member known only from the reply line is cached with the id and the dative names.
    auto bare = storage->getUser(77);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->last_name_dat.toString(), "Kovu");
    EXPECT_TRUE(bare->first_name.empty());
}

TEST_F(GroupPage, TopicCommentsAnswerWithoutCommentsLeavesTheCarrierEmpty) {
    auto request = pageAnswer({{"users2", Json::array()}});
    auto carrier = std::make_shared<board_getComments_req>();
    GroupsController::readTopicComments(request, carrier);
    GroupsController::sharedController()->topicCommentsDidLoad(request, carrier);
    EXPECT_FALSE(carrier->response);
    EXPECT_EQ(notes.count(kTopicCommentsDidLoaded), 1);
}

TEST(GroupsScripts, NumbersAreWrittenAsDecimalText) {
    const std::string members = GroupsController::membersScript(50, 100, 30001);
    EXPECT_EQ(members.rfind("var a = API.groups.getMembers({count:\"50\", offset:\"100\", gid:\"30001\", sort:\"id_asc\"});", 0), 0u);
    EXPECT_EQ(GroupsController::groupPageScript(30004).rfind("var g = 30004;var gi = API.groups.getById(", 0), 0u);
    EXPECT_EQ(GroupsController::topicCommentsScript(7, 30001, 20, 10)
                  .rfind("var comments = API.board.getComments({\"tid\":\"7\", \"gid\":\"30001\", \"offset\":\"20\", \"count\":\"10\", \"extended\":\"1\"});", 0),
              0u);
}

// --- against the simulator ---

class GroupsSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
    }
    void TearDown() override { enginetest::forgetSession(*sim_); }

    // The parameters of the last received call of the method.
    Json lastParams(const std::string& method) {
        Json received = sim_->control("received");
        Json found;
        for (const auto& c : received["calls"])
            if (core::jsonString(c, "name") == method) found = c["params"];
        return found;
    }
    std::vector<std::int64_t> myGroups() {
        const int before = notes.count(kGroupsDidFinishLoading);
        controller->loadGroupsForUid(1);
        auto n = notes.waitFor(kGroupsDidFinishLoading, before);
        std::vector<std::int64_t> gids;
        auto answer = n ? n->objectAs<TamorRequest>()->responseAs<groups_get_res>() : nullptr;
        if (answer && answer->groups)
            for (const auto& g : *answer->groups) gids.push_back(g->gid.toInt64());
        return gids;
    }

    testsupport::TempDir dir;
    std::shared_ptr<GroupsController> controller = GroupsController::sharedController();
    Recorder notes;
};

TEST_F(GroupsSim, OwnGroupsJoinAndLeave) {
    auto mine = myGroups();
    EXPECT_EQ(mine.size(), 5u);
    EXPECT_EQ(std::count(mine.begin(), mine.end(), 30008), 0);

    // Nothing answers a join or a leave: wait until the service has it.
    auto received = [&](const char* method) {
        return core::RunLoop::main().runUntil([&] { return !lastParams(method).is_null(); }, 10);
    };
    controller->joinToGroupWithGidNotSure(30008, std::nullopt);
    ASSERT_TRUE(received("groups.join"));
    mine = myGroups();
    EXPECT_EQ(std::count(mine.begin(), mine.end(), 30008), 1);
    Json join = lastParams("groups.join");
    EXPECT_EQ(core::jsonInt64(join, "gid"), 30008);
    EXPECT_FALSE(core::jsonHas(join, "not_sure"));

    controller->leaveGroupWithGid(30008);
    ASSERT_TRUE(received("groups.leave"));
    mine = myGroups();
    EXPECT_EQ(std::count(mine.begin(), mine.end(), 30008), 0);
}

TEST_F(GroupsSim, SearchListsMatchesWithTheirTotal) {
    core::Clock::advance(1);
    auto request = controller->searchGroupsWithOffsetAndCount("club", 0, 20);
    ASSERT_TRUE(request);
    EXPECT_TRUE(controller->searchingGroups);
    notes.waitFor(kGroupsSearchResultsUpdated);
    EXPECT_FALSE(controller->searchingGroups);
    EXPECT_FALSE(controller->searchGroupsArray.empty());
    EXPECT_GE(controller->totalGroupsSearchCount, static_cast<int>(controller->searchGroupsArray.size()));
}

TEST_F(GroupsSim, MembersArriveInACarrierBoundToTheScreen) {
    auto request = controller->loadGroupMemebersForGidWithOffsetAndCount(30002, 0, 10);
    TamorAPIController::Instance()->bindRequestToGuid(request, "members-screen");
    auto n = notes.waitFor(kGroupMembersDidFinishLoading);
    ASSERT_TRUE(n);
    auto carrier = n->objectAs<groups_getMembers_req>();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->senderGUID, "members-screen");
    EXPECT_EQ(carrier->gid.asInt64(), 30002);
    auto page = carrier->responseAs<groups_getMembers_res>();
    ASSERT_TRUE(page && page->users);
    EXPECT_EQ(page->users->size(), 10u);
    EXPECT_EQ(page->count.toInt(), 18);
}

TEST_F(GroupsSim, GroupPageLoadsIntoTheCache) {
    controller->loadGroup(30001);
    auto n = notes.waitFor(kGroupDidFinishLoading);
    ASSERT_TRUE(n);
    auto group = n->objectAs<TamorGroup>();
    ASSERT_TRUE(group && group->counters);
    EXPECT_EQ(group, APIStorage::sharedStorage()->getGroup(30001));
    EXPECT_EQ(group->counters->followers.toInt(), 8);
}

TEST_F(GroupsSim, BoardTopicsAndThreadRoundTrip) {
    controller->loadGroupTopicsForGidWithOffsetAndCount(30001, 0, 20);
    auto n = notes.waitFor(kGroupTopicsDidFinishLoading);
    ASSERT_TRUE(n);
    auto topics = n->objectAs<TamorRequest>()->responseAs<board_getTopics_res>();
    ASSERT_TRUE(topics && topics->topics && !topics->topics->empty());
    Json params = lastParams("board.getTopics");
    EXPECT_EQ(core::jsonInt(params, "extended"), 1);
    EXPECT_EQ(core::jsonInt(params, "preview"), 2);

    controller->addGroupTopicToGidWithTopicAndMessage(30001, "Meet-up", "Saturday?");
    n = notes.waitFor(kGroupTopicDidAdded);
    ASSERT_TRUE(n);
    auto topic = n->objectAs<TamorTopic>();
    ASSERT_TRUE(topic);
    EXPECT_FALSE(topic->tid.empty());
    EXPECT_EQ(topic->title.toString(), "Meet-up");
    EXPECT_EQ(topic->last_comment.toString(), "Saturday?");
    EXPECT_EQ(topic->comments.toInt(), 1);
    EXPECT_EQ(topic->updated_by.toInt(), 1);
    const std::int64_t tid = topic->tid.toInt64();

    auto comment = std::make_shared<TamorComment>();
    comment->text = "I'll come";
    controller->addTopicCommentForTidAndGidWithComment(tid, 30001, comment);
    n = notes.waitFor(kTopicCommentDidAdded);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->objectAs<TamorComment>(), comment);
    EXPECT_FALSE(comment->cid.empty());

    auto request = controller->loadTopicCommentsForTidAndGidWithOffsetAndCount(tid, 30001, 0, 20);
    TamorAPIController::Instance()->bindRequestToGuid(request, "thread");
    n = notes.waitFor(kTopicCommentsDidLoaded);
    ASSERT_TRUE(n);
    auto carrier = n->objectAs<board_getComments_req>();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->senderGUID, "thread");
    auto page = carrier->responseAs<board_getComments_res>();
    ASSERT_TRUE(page && page->comments);
    EXPECT_EQ(page->comments->size(), 2u);

    controller->deleteTopicCommentForTidWithCidAndGid(tid, comment->cid.toInt64(), 30001);
    controller->deleteGroupTopicFromGidWithTid(30001, tid);
    // The two deletes travel on their own connections: either may reach the service first.
    core::RunLoop::main().runUntil(
        [&] { return !lastParams("board.deleteTopic").is_null() && !lastParams("board.deleteComment").is_null(); }, 10);
    EXPECT_EQ(core::jsonInt64(lastParams("board.deleteComment"), "cid"), comment->cid.toInt64());
    EXPECT_EQ(core::jsonInt64(lastParams("board.deleteTopic"), "tid"), tid);
}

TEST_F(GroupsSim, TransportFailuresStillReachTheScreens) {
    sim_->control("fail", {{"kind", "http"}, {"method", "execute"}, {"count", 11}});
    controller->loadGroupMemebersForGidWithOffsetAndCount(30002, 0, 10);
    auto n = notes.waitFor(kGroupMembersDidFinishLoading);
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->objectAs<TamorRequest>()->response);

    sim_->control("fail", {{"kind", "http"}, {"method", "board.addTopic"}, {"count", 11}});
    controller->addGroupTopicToGidWithTopicAndMessage(30001, "t", "m");
    n = notes.waitFor(kGroupTopicDidAdded);
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->object);
}

}  // namespace
