// The social data layer against the simulator through the shared API client: its scripts run
// in the service's script language without a failing call, its lists and profiles arrive
// announced and cached, friendship changes reach the service, and a profile photo is uploaded,
// saved and its file removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/methods/WallMethods.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "views/LoadingView.h"

namespace {

using core::Json;
using RequestPtr = ContactsController::RequestPtr;

constexpr std::int64_t kDemo = 1;

class ContactsSim : public enginetest::SimulatorSuite {
protected:

    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        core::NotificationCenter::defaultCenter().addObserver(this, "", [this](const core::Notification& n) {
            notes.push_back(n);
        });
        controller = ContactsController::create();
        controller->setCountersRefresher([this] { ++refreshes; });
    }
    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        controller.reset();
        enginetest::forgetSession(*sim_);
    }

    core::Notification waitFor(const std::string& name) { return enginetest::waitForPost(notes, name); }
    // The carrier a composite call announced, after checking that every call of its script
    // succeeded.
    template <class Carrier>
    std::shared_ptr<Carrier> carrierOf(const RequestPtr& execute, const char* name) {
        TamorAPIController::Instance()->bindRequestToGuid(execute, guid);
        auto carrier = waitFor(name).objectAs<Carrier>();
        auto answer = execute->responseAs<execute_res>();
        EXPECT_TRUE(answer && answer->isSuccess()) << name;
        if (answer) {
            EXPECT_FALSE(core::jsonHas(answer->JSON, "execute_errors")) << name << ": " << answer->JSON.dump();
        }
        EXPECT_TRUE(carrier) << name;
        if (carrier) {
            EXPECT_EQ(carrier->senderGUID, guid) << name;
        }
        return carrier;
    }
    static Json callAs(std::int64_t as, const std::string& method, const Json& params) {
        return sim_->control("call", {{"as", as}, {"method", method}, {"params", params}})["response"];
    }

    testsupport::TempDir dir;
    const std::string guid = "people-screen";
    std::shared_ptr<ContactsController> controller;
    std::vector<core::Notification> notes;
    int refreshes = 0;
};


TEST_F(ContactsSim, PeopleListsArriveThroughTheirScripts) {
    auto friends = controller->loadFriendsForUidWithOrder(kDemo, "hints");
    ASSERT_EQ(waitFor(kFriendsDidLoaded).object, friends);
    auto list = friends->responseAs<friends_get_res>();
    ASSERT_TRUE(list && list->users);
    const auto expected = callAs(kDemo, "friends.get", {{"uid", kDemo}});
    EXPECT_EQ(list->users->size(), expected.size());
    auto first = std::get<std::shared_ptr<TamorUser>>(list->users->front());
    EXPECT_FALSE(first->bdate.empty());

    auto requests = carrierOf<friends_getRequests_req>(controller->loadRequestsWithOffsetAndCount(0, 10),
                                                       kRequestsDidLoaded);
    ASSERT_TRUE(requests);
    auto asked = requests->responseAs<friends_getRequests_res>();
    ASSERT_TRUE(asked && asked->users);
    const size_t pending = callAs(kDemo, "friends.getRequests", Json::object()).size();
    ASSERT_GE(pending, 2u);
    ASSERT_EQ(asked->users->size(), pending);
    auto storage = APIStorage::sharedStorage();
    for (const auto& request : *asked->users) {
        EXPECT_TRUE(storage->getUser(request->uid)) << request->uid.toInt64();
        for (const auto& mutual : request->mutual) EXPECT_TRUE(storage->getUser(mutual)) << mutual.toInt64();
    }

    auto suggestions = carrierOf<friends_getSuggestions_req>(controller->loadSuggestionsWithOffsetAndCount(0, 5),
                                                             kSuggestionsDidLoaded);
    ASSERT_TRUE(suggestions);
    auto suggested = suggestions->responseAs<friends_getSuggestions_res>();
    ASSERT_TRUE(suggested && suggested->users);
    EXPECT_FALSE(suggested->users->empty());
    EXPECT_LE(suggested->users->size(), 5u);

    const std::int64_t aFriend = core::jsonToInt64(expected.at(0));
    auto mutual = carrierOf<friends_getMutual_req>(controller->loadMutualFriendsForUid(aFriend),
                                                   kMutualFriendsDidLoaded);
    ASSERT_TRUE(mutual);
    auto common = mutual->responseAs<friends_getMutual_res>();
    ASSERT_TRUE(common && common->users);
    EXPECT_EQ(common->users->size(), callAs(kDemo, "friends.getMutual", {{"target_uid", aFriend}}).size());

    auto followers = carrierOf<subscriptions_getFollowers_req>(
        controller->loadFollowersForUidWithOffsetAndCount(kDemo, 0, 2), kFollowersDidLoaded);
    ASSERT_TRUE(followers);
    auto following = followers->responseAs<subscriptions_getFollowers_res>();
    ASSERT_TRUE(following && following->users);
    EXPECT_EQ(following->count.toInt(), static_cast<int>(pending));
    EXPECT_EQ(following->users->size(), 2u);
}

TEST_F(ContactsSim, FullProfileArrivesMergedIntoTheCache) {
    auto execute = controller->loadUser(kDemo);
    auto loaded = waitFor(kUserDidLoaded).objectAs<TamorUser>();
    auto answer = execute->responseAs<execute_res>();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(core::jsonHas(answer->JSON, "execute_errors")) << answer->JSON.dump();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded, APIStorage::sharedStorage()->getUser(kDemo));
    EXPECT_EQ(loaded->first_name_gen.toString(), "Максима");
    EXPECT_EQ(loaded->last_name_dat.toString(), "Демидову");
    EXPECT_EQ(loaded->friendState.toInt(), 0);
    EXPECT_TRUE(loaded->photos.has_value());
    // The page's photo count is every photo of the member's (all of them, wall and saved ones
    // counted once) plus those the member is tagged in.
    const auto all = callAs(kDemo, "photos.getAll", {{"owner_id", kDemo}, {"count", 1}});
    const auto tagged = callAs(kDemo, "photos.getUserPhotos", {{"uid", kDemo}, {"count", 1}});
    ASSERT_TRUE(loaded->counters && all.is_array() && tagged.is_array());
    EXPECT_EQ(loaded->counters->photos.toInt64(), all[0].get<std::int64_t>() + tagged[0].get<std::int64_t>());
}

TEST_F(ContactsSim, AcceptingARequestMakesAFriendshipAndRefreshesTheCounters) {
    auto sender = TamorUser::initWithDictionary({{"uid", 5}});
    controller->addFriendIsRequest(sender, true);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().name, kFriendsDidAdded);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return refreshes == 1; }, 15));
    EXPECT_EQ(callAs(kDemo, "friends.areFriends", {{"uids", 5}}).at(0)["friend_status"], 3);

    controller->deleteFriendIsRequest(sender, false);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return refreshes == 2; }, 15));
    EXPECT_EQ(callAs(kDemo, "friends.areFriends", {{"uids", 5}}).at(0)["friend_status"], 0);
}

TEST_F(ContactsSim, ProfilePhotoIsUploadedSavedAndItsFileRemovedWhateverTheOutcome) {
    auto writeFile = [&](const char* name) {
        auto path = (dir.path() / name).string();
        std::ofstream(path, std::ios::binary) << std::string(4096, '\xff');
        return path;
    };
    const auto saved = writeFile("a.jpg");
    controller->setProfileImage(saved);
    EXPECT_EQ(controller->uploadingImage, saved);
    EXPECT_TRUE(LoadingView::sharedLoadingView()->isShowed());
    auto me = waitFor(kUserDidLoaded).objectAs<TamorUser>();
    ASSERT_TRUE(me);
    EXPECT_NE(me->photo_big.toString().find("/static/img/up"), std::string::npos) << me->photo_big.toString();
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_FALSE(controller->uploadingImage);
    EXPECT_FALSE(LoadingView::sharedLoadingView()->isShowed());

    // The upload address never comes: the file goes all the same.
    sim_->control("fail", {{"kind", "drop"}, {"method", "photos.getProfileUploadServer"}, {"count", 11}});
    const auto lost = writeFile("b.jpg");
    controller->setProfileImage(lost);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !controller->uploadingImage; }, 15));
    EXPECT_FALSE(std::filesystem::exists(lost));
    EXPECT_FALSE(LoadingView::sharedLoadingView()->isShowed());
}

TEST_F(ContactsSim, SearchWallAndNewsAnswersAreApplied) {
    controller->searchUsersWithOffsetAndCount("Макс", 0, 30);
    waitFor(kUsersDidSearch);
    EXPECT_FALSE(controller->searching);
    EXPECT_GE(controller->totalUsersSearchCount, 1);
    EXPECT_EQ(controller->searchUsersArray.size(), static_cast<size_t>(controller->totalUsersSearchCount));

    auto wall = controller->loadWallForUidWithOffsetAndCount(kDemo, 0, 5);
    ASSERT_EQ(waitFor(kWallDidLoaded).object, wall);
    auto page = wall->responseAs<wall_get_res>();
    ASSERT_TRUE(page && page->posts && page->profiles);
    EXPECT_FALSE(page->posts->empty());
    for (const auto& author : *page->profiles) EXPECT_TRUE(APIStorage::sharedStorage()->getUser(author->uid));

    controller->loadNewsForFromWithOffsetAndCountWithStartTimeAndEndTime({}, 0, 10, {}, {});
    auto news = waitFor(kNewsDidLoaded).objectAs<newsfeed_get_req>();
    ASSERT_TRUE(news);
    auto feed = news->responseAs<newsfeed_get_res>();
    ASSERT_TRUE(feed);
    EXPECT_TRUE(feed->isSuccess());
}

}  // namespace
