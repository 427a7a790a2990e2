// What the engine's one-second timer does for the other parts today (typing marks expire) and
// the counters refresh with its badge.
#include <gtest/gtest.h>

#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesNotifications.h"
#include "tests/messaging/EngineTestSupport.h"

namespace {

using core::Json;

class Housekeeping : public enginetest::EngineTest {};

std::shared_ptr<PrintingUser> typing(std::int64_t uid, double lastTime, std::optional<std::int64_t> chatId = {}) {
    auto record = std::make_shared<PrintingUser>();
    record->u = std::make_shared<TamorUser>();
    record->u->uid = uid;
    record->lastTime = lastTime;
    record->chatId = chatId;
    return record;
}

TEST_F(Housekeeping, TypingMarksExpireAfterFiveSeconds) {
    core::Clock::setNow(1000);
    engine->printingUsers["7"] = {typing(7, 994.9)};
    engine->printingUsers["8"] = {typing(8, 995.1)};
    engine->printingUsers["-3"] = {typing(4, 994.0, 3), typing(5, 994.5, 3), typing(6, 999, 3)};
    engine->printingUsers["-9"] = {typing(4, 990, 9), typing(5, 991, 9)};
    engine->updatePrintingUsers();
    EXPECT_FALSE(engine->printingUsers.count("7"));
    EXPECT_EQ(engine->printingUsers.at("8").size(), 1u);
    ASSERT_EQ(engine->printingUsers.at("-3").size(), 1u);
    EXPECT_EQ(engine->printingUsers.at("-3")[0]->u->uid.toInt(), 6);
    EXPECT_FALSE(engine->printingUsers.count("-9"));
    // One post per dialog, however many of its marks went.
    auto keys = posted(kUserPrintUpdate);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<Json>{-9, -3, 7}));
}

TEST_F(Housekeeping, CountersRefreshSetsTheBadgeAndAFailureKeepsIt) {
    engine->updateUnreadMessages();
    ASSERT_EQ(sent.size(), 1u);
    auto request = std::dynamic_pointer_cast<getCounters_req>(sent[0]);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->format.asString(), "JSON");
    EXPECT_EQ(request->v.asString(), "2.0");
    answer(request, {{"messages", 3}, {"friends", 1}});
    ASSERT_TRUE(engine->counters);
    EXPECT_EQ(engine->counters->friends.toInt(), 1);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 4);
    EXPECT_EQ(posted(kCountersDidChanged).size(), 1u);

    engine->updateUnreadMessages();
    fail(sent.at(1));
    EXPECT_EQ(engine->counters->friends.toInt(), 1);
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 4);
    EXPECT_EQ(posted(kCountersDidChanged).size(), 1u);
}

}  // namespace
