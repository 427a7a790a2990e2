#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorCity.h"
#include "SDK/model/TamorCountry.h"
#include "SDK/model/TamorGroup.h"
#include "platform/core/Clock.h"
#include "tests/storage/APIStorageFixture.h"

using namespace storagetest;

namespace {

using Ids = std::vector<std::int64_t>;

TEST_F(StorageTest, NewFileGetsTheSchemaAndAnExistingOneOpensUnchanged) {
    {
        OtherConnection c(dbPath());
        EXPECT_EQ(c.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                  (std::vector<std::string>{"chats", "messages", "users"}));
        EXPECT_EQ(c.column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
                  (std::vector<std::string>{"date_idx_messages", "mid_idx_messages", "uid_idx_chats",
                                            "uid_idx_messages", "uid_idx_users"}));
        EXPECT_EQ(c.scalar("PRAGMA journal_mode"), "wal");
        // An index dropped by hand stays dropped: a later start runs no CREATE statement.
        ASSERT_EQ(c.exec("DROP INDEX date_idx_messages"), SQLITE_OK);
    }
    storage->insertMessageToChat(message(7, 5, 100), 5);
    settle();
    storage = open();
    OtherConnection c(dbPath());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'date_idx_messages'"), "0");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM messages"), "1");
    EXPECT_EQ(logCount("moved"), 0);
}

TEST_F(StorageTest, HistoryRoundTripKeepsAttachmentsForwardsMarksAndSenders) {
    Json photo = {{"type", "photo"}, {"photo", {{"pid", 11}, {"owner_id", 5}, {"src_big", "http://x/p.jpg"}}}};
    Json forwarded = {{"mid", 3}, {"uid", 9}, {"date", 90}, {"body", "forwarded text"}};
    auto withBoth = message(20, 5, 200, {{"attachments", Json::array({photo})}, {"fwd_messages", Json::array({forwarded})}});
    storage->addUser(user(5, "Peer"));
    storage->addUser(user(77, "Stranger"));  // wrote nothing in this dialog: not stored
    storage->cacheUsers({user(9, "Forwarder")});
    storage->insertMessagesToChat({message(10, 5, 100), withBoth, message(30, 1, 300)}, 5);
    storage->markMessageAsReadReaded(10, 1);
    storage->markMessageAsDeletedDeleted(30, 1);
    settle();

    // A new start: nothing in memory, everything from the file.
    storage = open();
    auto page = load(5, 0, 50, std::nullopt, 1000);
    ASSERT_TRUE(page);
    EXPECT_EQ(mids(*page), (Ids{30, 20, 10}));
    EXPECT_EQ(page->info, (Json{{"uid", 5}, {"offset", 0}, {"count", 50}, {"minDate", 1000}}));
    EXPECT_EQ(page->result[2]->read_state.toInt(), 1);
    EXPECT_EQ(page->result[0]->delete_state.toInt(), 1);
    EXPECT_EQ(page->result[1]->delete_state.toInt(), 0);

    const auto& m = *page->result[1];
    EXPECT_EQ(m.serialize(), withBoth->serialize());
    ASSERT_TRUE(m.attachments && m.attachments->size() == 2);
    const auto& kinds = *m.attachments;
    auto photoIt = std::find_if(kinds.begin(), kinds.end(), [](auto& a) { return a->photo != nullptr; });
    auto fwdIt = std::find_if(kinds.begin(), kinds.end(), [](auto& a) { return a->mess != nullptr; });
    ASSERT_TRUE(photoIt != kinds.end() && fwdIt != kinds.end());
    EXPECT_EQ((*photoIt)->photo->src_big.toString(), "http://x/p.jpg");
    EXPECT_EQ((*fwdIt)->mess->body.toString(), "forwarded text");

    // The senders, forwarded ones included, came back into the memory cache; others did not.
    ASSERT_TRUE(storage->getUser(5));
    EXPECT_EQ(storage->getUser(5)->first_name.toString(), "Peer");
    ASSERT_TRUE(storage->getUser(9));
    EXPECT_FALSE(storage->getUser(77));
}

TEST_F(StorageTest, PagesRunNewestFirstByOffsetOrBelowAMid) {
    APIStorage::Messages all;
    for (int mid = 1; mid <= 120; ++mid) all.push_back(message(mid, 5, 1000 + mid));
    all.push_back(message(500, 6, 2000));  // another dialog
    storage->insertMessagesToChat({all.begin(), all.end() - 1}, 5);
    storage->insertMessagesToChat({all.back()}, 6);

    auto range = [](int from, int to) {
        Ids out;
        for (int i = from; i >= to; --i) out.push_back(i);
        return out;
    };
    struct Case {
        StorageId offset, count, mid;
        Ids expected;
    } cases[] = {
        {0, 50, std::nullopt, range(120, 71)},
        {50, 50, std::nullopt, range(70, 21)},
        {100, 50, std::nullopt, range(20, 1)},
        {std::nullopt, 50, 71, range(70, 21)},
        {std::nullopt, 50, 21, range(20, 1)},
        {std::nullopt, 50, 1, {}},
        {std::nullopt, std::nullopt, 4, range(3, 1)},  // no count: to the end
    };
    for (const auto& c : cases) {
        auto page = load(5, c.offset, c.count, c.mid, std::nullopt);
        ASSERT_TRUE(page);
        EXPECT_EQ(mids(*page), c.expected) << c.offset.value() << " " << c.mid.value();
        EXPECT_EQ(page->info.contains("offset"), c.offset.has());
        EXPECT_EQ(page->info.contains("mid"), c.mid.has());
        EXPECT_FALSE(page->info.contains("minDate"));
    }
}

TEST_F(StorageTest, FailedMessagesComeOnceAfterThePageOfTheirDates) {
    for (int mid = 1; mid <= 4; ++mid) storage->insertMessageToChat(message(mid, 5, mid * 100), 5);
    // Page one holds mids 4 and 3 (dates 400, 300); page two mids 2 and 1 (200, 100).
    Json failedKeys = {{"sendState", 2}, {"attachString", "photo5_1"}, {"fwdString", "7,8"}};
    struct Failed {
        std::int64_t mid, date;
    } failed[] = {{-1, 350}, {-2, 300}, {-3, 250}, {-4, 50}, {-5, 900}};
    for (auto f : failed) storage->insertMessageToChat(message(f.mid, 5, f.date, failedKeys), 5);

    auto first = load(5, 0, 2, std::nullopt, 800);
    ASSERT_TRUE(first);
    auto firstMids = mids(*first);
    std::sort(firstMids.begin() + 2, firstMids.end());
    EXPECT_EQ(firstMids, (Ids{4, 3, -2, -1}));  // dated in [300, 800); -5 is newer than the screen asked for

    auto second = load(5, std::nullopt, 2, 3, 300);
    ASSERT_TRUE(second);
    EXPECT_EQ(mids(*second), (Ids{2, 1, -3}));  // [100, 300): the one dated 300 is not repeated

    auto empty = load(5, std::nullopt, 2, 1, 100);  // nothing older: every failed message before 100
    ASSERT_TRUE(empty);
    EXPECT_EQ(mids(*empty), (Ids{-4}));

    // A failed message keeps its cache-only keys through the file.
    const auto& m = *second->result[2];
    EXPECT_EQ(m.sendState, TamorMessage::kSendStateFailed);
    EXPECT_EQ(m.attachString.toString(), "photo5_1");
    EXPECT_EQ(m.fwdString.toString(), "7,8");
}

TEST_F(StorageTest, WritesReplaceAndDeletesKeepWhatTheyShould) {
    storage->insertMessageToChat(message(10, 5, 100), 5);
    storage->insertMessageToChat(message(10, 5, 100, {{"body", "edited"}}), 5);  // same mid: replaced
    for (int mid : {11, 12, 13}) storage->insertMessageToChat(message(mid, 5, 100 + mid), 5);
    storage->insertMessageToChat(message(-1, 5, 150, {{"sendState", 2}}), 5);
    storage->saveChatDataForUidWithMessageAndAttachments(5, "draft", nullptr);
    auto page = load(5, 0, 50, std::nullopt, 1000);
    ASSERT_TRUE(page);
    EXPECT_EQ(mids(*page), (Ids{13, 12, 11, 10, -1}));
    EXPECT_EQ(page->result[3]->body.toString(), "edited");

    // Below 12: the unsent message and 12 itself stay.
    storage->deleteMessagesForChatWithMaxMid(5, 12);
    EXPECT_EQ(mids(*load(5, 0, 50, std::nullopt, 1000)), (Ids{13, 12, -1}));

    // Ids as the service may send them: numeric texts, joined lists with junk.
    storage->deleteMessages(std::string("13, x,"));
    storage->deleteMessage(StorageId(Json("12")));
    EXPECT_EQ(mids(*load(Json("5"), 0, 50, std::nullopt, 1000)), (Ids{-1}));

    std::string text;
    EXPECT_TRUE(storage->loadChatDataForUidWithMessageAndAttachments(5, &text, nullptr));
    storage->deleteMessagesForChat(5);  // the draft goes with the dialog
    EXPECT_FALSE(storage->loadChatDataForUidWithMessageAndAttachments(5, &text, nullptr));
    EXPECT_TRUE(load(5, 0, 50, std::nullopt, 1000)->result.empty());
}

TEST_F(StorageTest, DraftsKeepAnyTextAndTheirAttachments) {
    const std::string hostile = "it's \"quoted\"'); DROP TABLE chats; -- \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \\ %@";
    Json attachments = Json::array({{{"type", 4}, {"attach_string", "photo1_2"}}, {{"type", 0}}});
    storage->saveChatDataForUidWithMessageAndAttachments(-2000000005, hostile, attachments);
    storage->saveChatDataForUidWithMessageAndAttachments(6, std::nullopt, Json::array());  // no text: stored empty

    std::string text = "untouched";
    Json list = "untouched";
    EXPECT_TRUE(storage->loadChatDataForUidWithMessageAndAttachments(-2000000005, &text, &list));
    EXPECT_EQ(text, hostile);
    EXPECT_EQ(list, attachments);
    EXPECT_TRUE(storage->loadChatDataForUidWithMessageAndAttachments(6, &text, &list));
    EXPECT_EQ(text, "");
    EXPECT_EQ(list, Json::array());

    // Both missing deletes; a dialog without a draft leaves the outputs alone.
    storage->saveChatDataForUidWithMessageAndAttachments(6, std::nullopt, nullptr);
    text = "kept";
    list = "kept";
    EXPECT_FALSE(storage->loadChatDataForUidWithMessageAndAttachments(6, &text, &list));
    EXPECT_FALSE(storage->loadChatDataForUidWithMessageAndAttachments(99, &text, &list));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(list, "kept");
    OtherConnection c(dbPath());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM chats"), "1");
}

TEST_F(StorageTest, MembersAreSharedByReferenceAndFoundByAnyFormOfTheirId) {
    auto first = user(5, "Ann");
    EXPECT_EQ(storage->addUser(first), first);
    for (StorageId id : {StorageId(5), StorageId(std::int64_t{5}), StorageId("5"), StorageId(TamorValue("5")),
                         StorageId(Json(5.0))})
        EXPECT_EQ(storage->getUser(id), first);
    EXPECT_FALSE(storage->getUser(std::nullopt));

    // A fresher copy merges into the one object every screen holds.
    auto fresher = user(5, "Anna", {{"photo_rec", "http://x/a.jpg"}});
    EXPECT_EQ(storage->addUser(fresher), first);
    EXPECT_EQ(first->first_name.toString(), "Anna");
    EXPECT_EQ(first->photo_rec.toString(), "http://x/a.jpg");

    auto group = TamorGroup::initWithDictionary({{"gid", 3}, {"name", "Club"}, {"is_closed", 1}});
    EXPECT_EQ(storage->addGroup(group), group);
    auto update = TamorGroup::initWithDictionary({{"gid", "3"}, {"name", "New club"}, {"is_closed", 0}, {"site", "a.org"}});
    EXPECT_EQ(storage->addGroup(update), group);
    EXPECT_EQ(group->name.toString(), "New club");
    EXPECT_EQ(group->is_closed.toInt(), 1);  // not among the fields a fresher copy brings
    EXPECT_FALSE(group->site.empty());
    EXPECT_EQ(storage->getGroup("3"), group);

    auto city = TamorCity::initWithDictionary({{"cid", 2}, {"name", "Town"}});
    auto country = TamorCountry::initWithDictionary({{"cid", "4"}, {"name", "Land"}});
    storage->addCity(city);
    storage->addCountry(country);
    EXPECT_EQ(storage->getCity(Json("2")), city);
    EXPECT_EQ(storage->getCountry(4), country);
    storage->setUidForDomain(-3, "club");
    EXPECT_EQ(storage->getUidForDomain("club"), -3);
    EXPECT_EQ(storage->getUidForDomain("Club"), std::nullopt);
}

TEST_F(StorageTest, OnlineNotificationsFollowOnlyARealChange) {
    struct Case {
        int cached;
        Json incoming;
        const char* posted;
    } cases[] = {
        {0, 1, kUserBecomeOnline}, {1, 0, kUserBecomeOffline}, {1, 1, nullptr},
        {0, 0, nullptr},           {1, nullptr, nullptr},        {0, nullptr, nullptr},
    };
    std::int64_t uid = 100;
    for (const auto& c : cases) {
        ++uid;
        storage->addUser(user(uid, "U", {{"online", c.cached}}));
        std::vector<std::pair<std::string, Json>> posts;
        auto& center = core::NotificationCenter::defaultCenter();
        center.addObserver(this, "", [&](const core::Notification& n) {
            if (n.name == kUserBecomeOnline || n.name == kUserBecomeOffline) posts.emplace_back(n.name, n.value);
        });
        // A copy without "online" is what the file gives back.
        Json extra = c.incoming.is_null() ? Json::object() : Json{{"online", c.incoming}};
        auto cached = storage->addUser(user(uid, "U", extra));
        center.removeObserver(this);
        if (c.posted) {
            ASSERT_EQ(posts.size(), 1u) << c.cached << " " << c.incoming;
            EXPECT_EQ(posts[0].first, c.posted);
            EXPECT_EQ(posts[0].second, uid);
        } else {
            EXPECT_TRUE(posts.empty()) << c.cached << " " << c.incoming;
        }
        EXPECT_EQ(cached->online.toInt(), c.incoming.is_null() ? c.cached : c.incoming.get<int>());
    }
}

TEST_F(StorageTest, OnlineStateSetsLastSeenWhenGoingOffline) {
    core::Clock::setNow(1'700'000'000);
    auto u = storage->addUser(user(5, "Ann"));
    storage->setUserOnlineByTimeout(5, true, false);
    EXPECT_EQ(u->online.toInt(), 1);
    storage->setUserOnlineByTimeout(5, false, false);
    EXPECT_EQ(u->online.toInt(), 0);
    EXPECT_EQ(u->last_seen.toInt64(), 1'700'000'000);
    storage->setUserOnlineByTimeout(5, false, true);
    EXPECT_EQ(u->last_seen.toInt64(), 1'700'000'000 - 900);
    storage->setUserOnlineByTimeout(6, true, false);  // not cached: nothing happens
    EXPECT_FALSE(storage->getUser(6));
    core::Clock::setNow(std::nullopt);
}

TEST_F(StorageTest, CleanUpForgetsTheAccountButNotThePlaces) {
    storage->addUser(user(5, "Ann"));
    storage->addGroup(TamorGroup::initWithDictionary({{"gid", 3}}));
    storage->addCity(TamorCity::initWithDictionary({{"cid", 2}}));
    storage->setUidForDomain(5, "ann");
    storage->insertMessagesToChat({message(1, 5, 100)}, 5);
    storage->saveChatDataForUidWithMessageAndAttachments(5, "draft", nullptr);

    // A load queued before the logout answers after it: it must not bring the account back.
    std::vector<std::shared_ptr<APIStorageHistoryPage>> answers;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(this, kMessagesForChatDidFinishLoadingCache,
                       [&](const core::Notification& n) { answers.push_back(n.objectAs<APIStorageHistoryPage>()); });
    storage->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(5, 0, 50, std::nullopt, 1000);
    storage->cleanUp();
    storage->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(5, 0, 50, std::nullopt, 1000);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return answers.size() == 2; }, 10));
    center.removeObserver(this);
    EXPECT_TRUE(answers[0]->result.empty());
    EXPECT_TRUE(answers[1]->result.empty());

    EXPECT_FALSE(storage->getUser(5));
    EXPECT_FALSE(storage->getGroup(3));
    EXPECT_TRUE(storage->getCity(2));
    EXPECT_EQ(storage->getUidForDomain("ann"), 5);
    std::string text;
    EXPECT_FALSE(storage->loadChatDataForUidWithMessageAndAttachments(5, &text, nullptr));

    // The new file works.
    storage->insertMessageToChat(message(2, 5, 200), 5);
    EXPECT_EQ(mids(*load(5, 0, 50, std::nullopt, 1000)), (Ids{2}));
}

}  // namespace
