// Pages of a dialog's history: which script each kind of page sends, what its answer leaves in
// the cache and in the engine, and how a failed page differs from an empty one.
#include <gtest/gtest.h>

#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesNotifications.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineTestSupport.h"

namespace {

using core::Json;

const std::string kFields =
    "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,"
    "can_post,sex,photo_big";

class History : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        core::NotificationCenter::defaultCenter().addObserver(
            this, kDialogHistoryDidFinishLoadingWithStatus,
            [this](const core::Notification& n) { pages.push_back(n.objectAs<messages_getHistory_req>()); });
    }
    void TearDown() override {
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
        EngineTest::TearDown();
    }

    static std::shared_ptr<TamorMessage> privateDialog(std::int64_t uid) { return enginetest::message(0, uid, 0); }
    static std::shared_ptr<TamorMessage> chat(std::int64_t chatId) {
        auto d = enginetest::message(0, 0, 0, chatId);
        d->uid = TamorValue();
        return d;
    }
    std::shared_ptr<execute_req> load(const std::shared_ptr<TamorMessage>& dialog, int offset, int count,
                                      std::optional<std::int64_t> mid = {}, bool updater = false) {
        auto sentRequest = engine->loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(dialog, offset, count, mid, updater);
        EXPECT_EQ(sentRequest, sent.back());
        sentRequest->senderGUID = "screen-1";
        return std::dynamic_pointer_cast<execute_req>(sentRequest);
    }

    std::vector<std::shared_ptr<messages_getHistory_req>> pages;
};

TEST_F(History, EachKindOfPageSendsItsScript) {
    const std::string members = "var b = API.messages.getChatUsers({\"chat_id\":7, \"fields\":\"" + kFields + "\"}); ";
    const std::string tail = "var d = API.getServerTime(); return {\"messages\": a, \"time\": d};";
    const std::string tailWithMembers = "var d = API.getServerTime(); return {\"messages\": a, \"users\": b, \"time\": d};";
    struct Case {
        bool inChat;
        int offset;
        std::optional<std::int64_t> mid;
        std::string script;
    } cases[] = {
        {true, 0, {}, "var a = API.messages.getHistory({\"count\":20, \"chat_id\":7}); " + members + tailWithMembers},
        {true, 20, {}, "var a = API.messages.getHistory({\"offset\":20, \"count\":20, \"chat_id\":7}); " + tail},
        // A start message makes the offset meaningless.
        {true, 40, 9001,
         "var a = API.messages.getHistory({\"count\":20, \"chat_id\":7, \"start_mid\":9001, \"rev\":1}); " + members +
             tailWithMembers},
        {false, 0, {}, "var a = API.messages.getHistory({\"count\":20, \"uid\":5}); " + tail},
        {false, 20, {}, "var a = API.messages.getHistory({\"offset\":20, \"count\":20, \"uid\":5}); " + tail},
        {false, 40, 9001, "var a = API.messages.getHistory({\"count\":20, \"uid\":5, \"start_mid\":9001, \"rev\":1}); " + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto request = load(c.inChat ? chat(7) : privateDialog(5), c.offset, 20, c.mid);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->code.asString(), c.script);
    }
}

TEST_F(History, TheCarrierNamesThePageAndMarksAnUpdateOnlyByItsTime) {
    for (bool updater : {false, true}) {
        auto request = load(chat(7), 20, 30, 55, updater);
        fail(request);
        auto carrier = pages.back();
        ASSERT_TRUE(carrier);
        EXPECT_EQ(carrier->serialize(), (Json{{"chat_id", 7}, {"offset", 20}, {"count", 30}, {"start_mid", 55}}));
        EXPECT_EQ(carrier->requestTime, updater ? 1.0 : 0.0);
        EXPECT_EQ(carrier->senderGUID, "screen-1");
    }
    EXPECT_EQ(sent.size(), 2u);  // nothing else was sent for either
}

TEST_F(History, APageStoresItsMembersAndAsksOnceForUnknownForwardedSenders) {
    core::Clock::setNow(5000);
    auto storage = APIStorage::sharedStorage();
    auto known = std::make_shared<TamorUser>();
    known->uid = 40;
    storage->addUser(known);
    auto forwarding = [](std::int64_t mid, std::vector<std::int64_t> senders) {
        Json fwd = Json::array();
        for (auto uid : senders) fwd.push_back({{"uid", uid}, {"date", 1}, {"body", "old"}});
        return Json{{"mid", mid}, {"chat_id", 7}, {"from_id", 40}, {"date", 100 + mid}, {"body", "x"}, {"fwd_messages", fwd}};
    };
    auto request = load(chat(7), 0, 20);
    answer(request, {{"time", 4990},
                     {"users", Json::array({{{"uid", 41}, {"first_name", "Ann"}, {"last_name", "K"}}, {{"uid", 42}, {"first_name", "Bo"}, {"last_name", "L"}}})},
                     {"messages", Json::array({3, forwarding(12, {77, 40}), forwarding(11, {78, 77})})}});

    EXPECT_DOUBLE_EQ(engine->timeServerDiff, 10);
    ASSERT_TRUE(storage->getUser(41));
    EXPECT_EQ(storage->getUser(42)->first_name.toString(), "Bo");
    ASSERT_EQ(sent.size(), 2u);
    auto senders = std::dynamic_pointer_cast<users_get_req>(sent[1]);
    ASSERT_TRUE(senders);
    EXPECT_EQ(senders->uids.asString(), "77,78");

    ASSERT_EQ(pages.size(), 1u);
    auto page = pages[0]->responseAs<messages_getHistory_res>();
    ASSERT_TRUE(page && page->messages);
    EXPECT_EQ(page->count.toInt(), 3);
    ASSERT_EQ(page->messages->size(), 2u);
    EXPECT_EQ(page->messages->front()->mid.toInt(), 12);
    EXPECT_EQ(pages[0]->senderGUID, "screen-1");
    // The dialogs list is not a history page's business.
    EXPECT_TRUE(engine->dialogsArray.empty());
}

TEST_F(History, AFailedPageCarriesAnEmptyAnswerAndAnEmptyPageNone) {
    struct Case {
        const char* what;
        bool fails;
        Json result;
        bool expectResponse;
    } cases[] = {
        {"failed", true, nullptr, true},
        {"no messages", false, Json{{"time", 1}}, false},
        {"empty list", false, Json{{"messages", Json::array()}, {"time", 1}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pages.clear();
        auto request = load(privateDialog(5), 0, 20);
        c.fails ? fail(request) : answer(request, c.result);
        ASSERT_EQ(pages.size(), 1u);
        auto page = pages[0]->responseAs<messages_getHistory_res>();
        EXPECT_EQ(page != nullptr, c.expectResponse);
        if (page) {
            EXPECT_TRUE(page->count.empty() && !page->messages);
        }
    }
    EXPECT_EQ(sent.size(), 3u);  // no sender lookups for empty pages
}

}  // namespace
