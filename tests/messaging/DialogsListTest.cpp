// The dialogs list: the merge rule, paged loading with its counters and badge, the read-state
// update and the logout reset. Requests are recorded and answered by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "tests/messaging/EngineTestSupport.h"

namespace {

using core::Json;
using enginetest::message;

class DialogsList : public enginetest::EngineTest {};

// --- Merge rule

TEST_F(DialogsList, MergeKeepsTheNewestMessageOfEachDialog) {
    struct Case {
        const char* what;
        std::int64_t listedMid, listedDate, newMid, newDate;
        bool replaces;
    };
    const Case cases[] = {
        {"higher id", 10, 500, 11, 400, true},
        {"lower id", 10, 500, 9, 600, false},
        {"equal id", 10, 500, 10, 500, true},
        {"failed local message is older", -1, 500, 12, 400, false},
        {"failed local message is newer", -1, 500, 12, 600, true},
        {"new local message after a listed one", 10, 500, -2, 501, true},
        {"equal dates replace", 0, 500, 13, 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine->cleanUp();
        auto listed = message(c.listedMid, 7, c.listedDate);
        engine->insertMessageToArray(listed);
        auto incoming = message(c.newMid, 7, c.newDate);
        engine->insertMessageToArray(incoming);
        ASSERT_EQ(engine->dialogsArray.size(), 1u);
        EXPECT_EQ(engine->dialogsArray[0], c.replaces ? incoming : listed);
        EXPECT_EQ(engine->dialogsByUids.at(7), engine->dialogsArray[0]);
    }
}

TEST_F(DialogsList, ChatsAndMembersAreKeyedApartAndSortedNewestFirst) {
    auto member = message(1, 5, 100);
    auto chat = message(2, 5, 300, /*chatId=*/5);
    auto other = message(3, 9, 200);
    for (const auto& m : {member, chat, other}) engine->insertMessageToArray(m);
    engine->sortDialogs();
    EXPECT_EQ(engine->dialogsArray, (std::vector{chat, other, member}));
    EXPECT_EQ(engine->dialogsByUids.at(-5), chat);
    EXPECT_EQ(engine->dialogsByUids.at(5), member);
    EXPECT_EQ(MessagesController::printingKey(MessagesController::dialogKey(*chat)), "-5");
    EXPECT_EQ(MessagesController::pushPeerId(*chat), 2000000005);
    EXPECT_EQ(MessagesController::pushPeerId(*member), 5);

    // A later message of the oldest dialog moves it to the top.
    auto newer = message(4, 5, 400);
    engine->insertMessageToArray(newer);
    engine->sortDialogs();
    EXPECT_EQ(engine->dialogsArray, (std::vector{newer, chat, other}));
}

// The sort places only what a merge appended; batches of every size, dates that repeat, and
// dialogs taken out of the list between merges must all end in order with the keys consistent.
TEST_F(DialogsList, RandomBatchesKeepTheListOrderedAndKeyed) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> key(1, 300), date(1, 400), batch(1, 60), mid(-5, 5000);
    for (int round = 0; round < 200; ++round) {
        for (int n = batch(rng) % (round % 3 == 0 ? 60 : 4) + 1; n > 0; --n) {
            int k = key(rng);
            engine->insertMessageToArray(message(mid(rng), k, date(rng), k % 7 == 0 ? std::optional<std::int64_t>(k) : std::nullopt));
        }
        engine->sortDialogs();
        if (round % 10 == 9 && engine->dialogsArray.size() > 2) {
            // Another part of the engine takes a dialog out of the list (it stays known by key),
            // and later merges go on from there.
            auto& list = engine->dialogsArray;
            auto at = list.begin() + static_cast<std::ptrdiff_t>(rng() % list.size());
            list.erase(at);
        }
        ASSERT_TRUE(std::is_sorted(engine->dialogsArray.begin(), engine->dialogsArray.end(),
                                   MessagesController::dialogDateComparator))
            << "round " << round;
        std::set<std::int64_t> keys;
        for (const auto& m : engine->dialogsArray) {
            std::int64_t k = MessagesController::dialogKey(*m);
            ASSERT_TRUE(keys.insert(k).second);
            ASSERT_EQ(engine->dialogsByUids.at(k), m);
        }
    }
}

TEST_F(DialogsList, TotalRisesOnlyWhenEveryDialogWasLoaded) {
    engine->dialogsCount = 3;
    engine->insertMessageToArray(message(1, 1, 10));
    engine->insertMessageToArray(message(2, 2, 10));
    EXPECT_EQ(engine->dialogsCount, 3);  // 2 of 3 loaded: the new ones are among the 3
    EXPECT_EQ(engine->currentLoadingDialogsCount, 2);
    engine->insertMessageToArray(message(3, 3, 10));
    EXPECT_EQ(engine->dialogsCount, 3);
    engine->insertMessageToArray(message(4, 4, 10));  // all 3 were loaded: a dialog new to the service
    EXPECT_EQ(engine->dialogsCount, 4);
    EXPECT_EQ(engine->currentLoadingDialogsCount, 4);
    engine->insertMessageToArray(message(5, 4, 10));  // a listed dialog counts nowhere
    EXPECT_EQ(engine->dialogsCount, 4);
    EXPECT_EQ(engine->currentLoadingDialogsCount, 4);
}

TEST_F(DialogsList, ReadStateOfAListedDialog) {
    auto m = message(40, 2, 10);
    m->read_state = 0;
    engine->insertMessageToArray(m);
    engine->setDialogReadState(41, 1);
    EXPECT_EQ(m->read_state.toInt(), 0);
    EXPECT_TRUE(posted(kDialogsDidFinishLoadingWithStatus).empty());
    engine->setDialogReadState(40, 1);
    EXPECT_EQ(m->read_state.toInt(), 1);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{2}));
}

// --- Paged loading

Json page(std::int64_t total, std::vector<Json> messages) {
    Json list = Json::array({total});
    for (auto& m : messages) list.push_back(std::move(m));
    return list;
}

Json dialog(std::int64_t mid, std::int64_t uid, std::int64_t date) {
    return {{"mid", mid}, {"uid", uid}, {"date", date}, {"body", "hi"}, {"read_state", 1}, {"out", 0}};
}

TEST_F(DialogsList, PagesLoadWithServerTimeCountersAndBadge) {
    core::Clock::setNow(10'000);
    engine->reloadAllDialogs();
    ASSERT_EQ(sent.size(), 1u);
    auto first = std::dynamic_pointer_cast<execute_req>(sent[0]);
    ASSERT_TRUE(first);
    const std::string code = first->code.asString();
    EXPECT_NE(code.find("API.messages.getDialogs({\"offset\":0, \"count\":50})"), std::string::npos) << code;
    EXPECT_NE(code.find("\"uids\":a@.chat_active"), std::string::npos);
    EXPECT_TRUE(engine->currentLoadingDialogsInProgress);

    // In flight: neither a reload nor a further page sends anything.
    engine->reloadAllDialogs();
    engine->loadMoreDialogs();
    EXPECT_EQ(sent.size(), 1u);

    answer(first, {{"messages", page(3, {dialog(11, 2, 9000), dialog(12, 3, 9500)})},
                   {"users", Json::array({{{"uid", 2}, {"first_name", "Ann"}}})},
                   {"time", 9990},
                   {"unread", {{"messages", 4}, {"friends", 2}}}});
    EXPECT_FALSE(engine->currentLoadingDialogsInProgress);
    EXPECT_DOUBLE_EQ(engine->timeServerDiff, 10);
    ASSERT_TRUE(engine->counters);
    EXPECT_EQ(engine->counters->messages.toInt(), 4);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 6);
    EXPECT_EQ(engine->dialogsCount, 3);
    EXPECT_EQ(engine->currentLoadingDialogsCount, 2);
    EXPECT_EQ(engine->dialogsUpdateTime, 10'000);
    ASSERT_EQ(engine->dialogsArray.size(), 2u);
    EXPECT_EQ(engine->dialogsArray[0]->mid.toInt(), 12);
    EXPECT_EQ(posted(kCountersDidChanged).size(), 1u);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{1}));

    // The next page asks from offset 2 and appends.
    engine->loadMoreDialogs();
    ASSERT_EQ(sent.size(), 2u);
    auto second = std::dynamic_pointer_cast<execute_req>(sent[1]);
    EXPECT_NE(second->code.asString().find("{\"offset\":2, \"count\":50}"), std::string::npos);
    answer(second, {{"messages", page(3, {dialog(13, 4, 8000)})}});
    EXPECT_EQ(engine->dialogsArray.size(), 3u);
    EXPECT_EQ(engine->dialogsArray.back()->mid.toInt(), 13);
    EXPECT_EQ(engine->currentLoadingDialogsCount, 3);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{1, 2}));
    EXPECT_EQ(posted(kCountersDidChanged).size(), 1u);  // no "unread" in that answer

    // A failure reports 0 and leaves the list; the guard is released.
    engine->loadMoreDialogs();
    fail(sent.at(2));
    EXPECT_EQ(engine->dialogsArray.size(), 3u);
    EXPECT_EQ(engine->currentLoadingDialogsStatus, 0);
    EXPECT_FALSE(engine->currentLoadingDialogsInProgress);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{1, 2, 0}));
}

TEST_F(DialogsList, FirstPageEmptiesTheListWhateverItCarries) {
    for (Json messages : {Json(), Json::array(), Json("not a list"), Json::array({0})}) {
        SCOPED_TRACE(messages.dump());
        engine->cleanUp();
        engine->insertMessageToArray(message(1, 1, 10));
        engine->dialogsCount = 1;
        engine->currentLoadingDialogsCount = 0;
        sent.clear();
        notes.clear();
        engine->loadMoreDialogs();
        Json result = Json::object();
        if (!messages.is_null()) result["messages"] = messages;
        answer(sent.at(0), result);
        EXPECT_TRUE(engine->dialogsArray.empty());
        EXPECT_TRUE(engine->dialogsByUids.empty());
        EXPECT_EQ(engine->dialogsCount, messages.is_array() && !messages.empty() ? 0 : 1);
        EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{1}));
    }
}

TEST_F(DialogsList, IllKindedTimeAndUnreadLeaveTheStateAlone) {
    engine->timeServerDiff = 3;
    auto before = std::make_shared<getCounters_res>();
    engine->counters = before;
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(9);
    engine->reloadAllDialogs();
    answer(sent.at(0), {{"time", "12345"}, {"unread", Json::array({1, 2})}});
    EXPECT_DOUBLE_EQ(engine->timeServerDiff, 3);
    EXPECT_EQ(engine->counters, before);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 9);
    EXPECT_TRUE(posted(kCountersDidChanged).empty());
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{1}));

    // An answer that is not a script result at all is handled the same way.
    engine->reloadAllDialogs();
    answer(sent.at(1), Json("nonsense"));
    EXPECT_EQ(engine->counters, before);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{1, 1}));
}

TEST_F(DialogsList, BadgeSwitches) {
    struct Case {
        bool messagesOff, friendsOff;
        int badge;
    };
    for (const auto& c : {Case{false, false, 7}, Case{true, false, 2}, Case{false, true, 5}, Case{true, true, 0}}) {
        auto defaults = core::UserDefaults::standard();
        defaults->setBool("badgem", c.messagesOff);
        defaults->setBool("badgef", c.friendsOff);
        MessagesController::setBadgeWithMessagesAndFriends(5, 2);
        EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), c.badge)
            << c.messagesOff << c.friendsOff;
    }
}

TEST_F(DialogsList, CleanUpEmptiesTheStateButKeepsCountersAndClock) {
    engine->insertMessageToArray(message(1, 1, 10));
    engine->counters = std::make_shared<getCounters_res>();
    engine->timeServerDiff = 4;
    engine->l_server = "host/im";
    engine->l_ts = 77;
    engine->connectingToLongPoll = true;
    engine->pendingRead[3] = true;
    engine->reloadAllDialogs();  // in flight when the member signs out

    engine->cleanUp();
    EXPECT_TRUE(engine->dialogsArray.empty());
    EXPECT_TRUE(engine->dialogsByUids.empty());
    EXPECT_FALSE(engine->dialogsCount);
    EXPECT_FALSE(engine->currentLoadingDialogsInProgress);
    EXPECT_FALSE(engine->l_server);
    EXPECT_TRUE(engine->l_ts.empty());
    EXPECT_FALSE(engine->connectingToLongPoll);
    EXPECT_TRUE(engine->pendingRead.empty());
    EXPECT_TRUE(engine->counters);
    EXPECT_DOUBLE_EQ(engine->timeServerDiff, 4);
    ASSERT_TRUE(engine->housekeepingTimer() && engine->housekeepingTimer()->isValid());

    // The next sign-in starts again from the first page.
    engine->reloadAllDialogs();
    auto next = std::dynamic_pointer_cast<execute_req>(sent.back());
    EXPECT_NE(next->code.asString().find("{\"offset\":0, \"count\":50}"), std::string::npos);
}

}  // namespace
