// New messages, sending and read state with recorded requests: the merge of a fetched batch
// (alerts, typing marks, holding own messages), sends with their ids, failures and the held
// list, read marking, opening a pushed dialog and the senders of forwarded messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/CallEngine.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "messaging/NotificationView.h"
#include "platform/core/Strings.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/Vibration.h"
#include "storage/APIStorage.h"
#include "tests/messaging/EngineTestSupport.h"

namespace {

using core::Json;

struct FakeScreens : ChatScreens {
    std::shared_ptr<TamorMessage> open, top;
    bool dialogsTab = false;
    std::vector<std::shared_ptr<TamorMessage>> shown;
    std::shared_ptr<TamorMessage> openChat() override { return open; }
    std::shared_ptr<TamorMessage> topChatOfTabNavigation() override { return top; }
    bool dialogsTabIsOnTop() override { return dialogsTab; }
    void showChatForDialog(const std::shared_ptr<TamorMessage>& dialog) override { shown.push_back(dialog); }
};

struct FakeBanner : InAppBanner {
    struct Shown {
        std::string name, text;
        std::shared_ptr<TamorMessage> dialog;
    };
    std::vector<Shown> shown;
    void showWithNameAndMessageAndDialog(const std::string& name, const std::string& text,
                                         const std::shared_ptr<TamorMessage>& dialog) override {
        shown.push_back({name, text, dialog});
    }
    void setDelegate(std::weak_ptr<NotificationViewDelegate>) override {}
};

struct FakeCalls : CallEngine {
    bool inCall = false;
    bool callInProgress() override { return inCall; }
    void sendCallRecievedFromId(std::int64_t, std::int64_t) override {}
};

constexpr std::int64_t kMe = 1;

// A message as the service sends it.
struct Wire {
    std::int64_t mid = 0;
    std::int64_t uid = 0;
    int out = 0;
    std::optional<std::int64_t> chat;
    std::optional<std::int64_t> from;
    std::string body = "hello";
    int read = 0;
    Json fwd = nullptr;

    Json json() const {
        Json m = {{"mid", mid}, {"uid", uid}, {"out", out}, {"date", 1700000000 + mid}, {"body", body},
                  {"read_state", read}};
        if (chat) m["chat_id"] = *chat;
        if (from) m["from_id"] = *from;
        if (!fwd.is_null()) m["fwd_messages"] = fwd;
        return m;
    }
};

Json counted(const std::vector<Wire>& messages) {
    Json list = Json::array({messages.size()});
    for (const auto& m : messages) list.push_back(m.json());
    return list;
}

std::shared_ptr<TamorMessage> descriptor(std::int64_t uid, std::optional<std::int64_t> chat = std::nullopt) {
    auto d = std::make_shared<TamorMessage>();
    d->uid = uid;
    if (chat) d->chat_id = *chat;
    return d;
}

class Sending : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ChatScreens::setShared(screens);
        InAppBanner::setShared(banner);
        CallEngine::setShared(calls);
        TamorAPIController::Instance()->user_id = kMe;
        auto defaults = core::UserDefaults::standard();
        for (const char* key : {"sound", "vibr", "label"}) defaults->setBool(key, true);
        media::SoundPlayer::shared().setSink(sink);
        media::SoundPlayer::shared().clearPlayed();
        media::Vibration::resetForTesting();
    }
    void TearDown() override {
        ChatScreens::setShared(nullptr);
        InAppBanner::setShared(nullptr);
        CallEngine::setShared(nullptr);
        TamorAPIController::Instance()->user_id = 0;
        // Every write of the test done before the next test (or the end of the run) starts.
        APIStorage::sharedStorage()->cleanUp();
        APIStorage::sharedStorage()->queue().drain();
        media::SoundPlayer::shared().waitUntilIdle();
        media::SoundPlayer::shared().setSink(nullptr);
        EngineTest::TearDown();
    }

    static void cacheUser(std::int64_t uid, const std::string& name = "Anna") {
        APIStorage::sharedStorage()->addUser(TamorUser::initWithDictionary({{"uid", uid}, {"first_name", name}, {"last_name", "K"}}));
    }

    template <class R>
    std::vector<std::shared_ptr<R>> sentOf() const {
        std::vector<std::shared_ptr<R>> out;
        for (const auto& r : sent)
            if (auto typed = std::dynamic_pointer_cast<R>(r)) out.push_back(typed);
        return out;
    }

    // Fetches the ids and answers the script with the messages and the profiles.
    void deliver(const std::vector<Wire>& messages, Json users = Json::array()) {
        std::vector<std::int64_t> mids;
        for (const auto& m : messages) mids.push_back(m.mid);
        size_t before = sent.size();
        engine->loadMessages(mids);
        ASSERT_EQ(sent.size(), before + 1);
        answer(sent.back(), {{"messages", counted(messages)}, {"users", users}, {"time", 1700000000}});
    }

    std::shared_ptr<TamorMessage> send(std::int64_t uid, const std::string& body = "hi") {
        auto m = descriptor(uid);
        m->body = body;
        m->isSending = true;
        engine->sendMessageWithAttachWithForwarded(m, "", std::nullopt);
        return m;
    }
    std::shared_ptr<messages_send_req> lastSend() const { return sentOf<messages_send_req>().back(); }

    // The messages of the batches posted as "didRecievedNewMessages", in order.
    std::vector<std::vector<std::int64_t>> deliveredBatches() const { return batches; }

    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& path : media::SoundPlayer::shared().played())
            names.push_back(path.substr(path.find_last_of('/') + 1));
        return names;
    }

    std::vector<std::vector<std::int64_t>> batches;
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeBanner> banner = std::make_shared<FakeBanner>();
    std::shared_ptr<FakeCalls> calls = std::make_shared<FakeCalls>();
    std::shared_ptr<media::NullAudioSink> sink = std::make_shared<media::NullAudioSink>();

private:
    void recordBatches() {
        core::NotificationCenter::defaultCenter().addObserver(this, kDidRecievedNewMessages, [this](const core::Notification& n) {
            std::vector<std::int64_t> mids;
            auto carrier = n.objectAs<messages_getById_req>();
            auto res = carrier ? carrier->responseAs<messages_getById_res>() : nullptr;
            if (res && res->messages)
                for (const auto& m : *res->messages) mids.push_back(m->mid.toInt64());
            batches.push_back(mids);
        });
    }

public:
    Sending() { recordBatches(); }
    ~Sending() override { core::NotificationCenter::defaultCenter().removeObserver(this); }
};

// --- Fetching new messages

TEST_F(Sending, FetchScriptNamesOneIdOrAQuotedList) {
    engine->loadMessages({});
    EXPECT_TRUE(sent.empty());

    engine->loadMessages({41});
    engine->loadMessages({41, 42, 43});
    auto scripts = sentOf<execute_req>();
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0]->code.asString(),
              std::string("var a = API.messages.getById({\"mid\":41, \"preview_length\":0}); "
                          "var b = API.getProfiles({\"fields\":\"") +
                  MessagesController::kUserFields +
                  "\", \"uids\":a@.uid}); var d = API.getServerTime(); "
                  "return {\"messages\": a, \"users\": b, \"time\": d};");
    EXPECT_NE(scripts[1]->code.asString().find("{\"mids\":\"41,42,43\", \"preview_length\":0}"), std::string::npos);
}

TEST_F(Sending, BatchIsStoredMergedAndAnnouncedInOneTransaction) {
    cacheUser(7);
    core::Clock::setNow(1700000100);
    deliver({{.mid = 50, .uid = 7}, {.mid = 51, .uid = 8}}, Json::array({{{"uid", 8}, {"first_name", "Boris"}}}));

    EXPECT_DOUBLE_EQ(engine->timeServerDiff, 100);
    ASSERT_EQ(engine->dialogsArray.size(), 2u);
    EXPECT_EQ(engine->dialogsArray[0]->mid.toInt64(), 51);  // newest first
    EXPECT_EQ(engine->currentLoadingDialogsCount, 2);
    EXPECT_TRUE(APIStorage::sharedStorage()->getUser(8));  // the answer's profiles reach the cache

    const std::set<std::string> batchNames = {kDialogsDidFinishLoadingWithStatus, kBeginChatTableTransaction,
                                              kDidRecievedNewMessages, kUserPrintUpdate, kEndChatTableTransaction};
    std::vector<std::string> order;
    for (const auto& [name, value] : notes)
        if (batchNames.contains(name)) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{kDialogsDidFinishLoadingWithStatus, kBeginChatTableTransaction,
                                               kDidRecievedNewMessages, kEndChatTableTransaction}));
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), std::vector<Json>{2});
    EXPECT_TRUE(posted(kUserPrintUpdate).empty());  // nobody was typing
    EXPECT_EQ(deliveredBatches(), (std::vector<std::vector<std::int64_t>>{{50, 51}}));
}

TEST_F(Sending, OneAlertPerBatchAndTheOpenChatBranch) {
    struct Case {
        const char* what;
        std::shared_ptr<TamorMessage> open;
        std::vector<std::int64_t> cached;
        bool inCall;
        bool dialogsTab;
        std::vector<std::string> sounds;
        int vibrations;
        std::vector<std::int64_t> bannerFor;  // the mids shown
    };
    // The batch: 60 from member 7, 61 from member 8, 62 in chat 3 from member 9.
    const Case cases[] = {
        {"no chat open: banner, vibration, sound", nullptr, {7, 8, 9}, false, false, {"chat_sound.wav"}, 1, {60}},
        {"first message's dialog open", descriptor(7), {7, 8, 9}, false, false, {"chat_sound2.wav"}, 1, {}},
        {"open dialog seen before the first cached sender", descriptor(7), {8}, false, false, {"chat_sound2.wav"}, 1, {}},
        {"open dialog only after the alerted message", descriptor(8), {7, 8}, false, false, {"chat_sound.wav"}, 1, {60}},
        {"open chat matched by its id", descriptor(9, 3), {9}, false, false, {"chat_sound2.wav"}, 1, {}},
        {"a chat's descriptor does not match a member's dialog", descriptor(7, 4), {7}, false, false,
         {"chat_sound.wav"}, 1, {60}},
        {"dialogs tab on top: no banner", nullptr, {7}, false, true, {"chat_sound.wav"}, 1, {}},
        {"during a call the banner alone", nullptr, {7}, true, false, {}, 0, {60}},
        {"during a call nothing for the open chat", descriptor(7), {7}, true, false, {}, 0, {}},
        {"senders first seen in the answer: no alert", nullptr, {}, false, false, {}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        APIStorage::sharedStorage()->cleanUp();
        engine->cleanUp();
        banner->shown.clear();
        media::SoundPlayer::shared().clearPlayed();
        media::Vibration::resetForTesting();
        screens->open = c.open;
        screens->dialogsTab = c.dialogsTab;
        calls->inCall = c.inCall;
        for (auto uid : c.cached) cacheUser(uid);

        Json profiles = Json::array();
        for (std::int64_t uid : {7, 8, 9}) profiles.push_back({{"uid", uid}, {"first_name", "P"}});
        deliver({{.mid = 60, .uid = 7}, {.mid = 61, .uid = 8}, {.mid = 62, .uid = 9, .chat = 3, .from = 9}}, profiles);

        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(media::Vibration::count(), c.vibrations);
        std::vector<std::int64_t> shown;
        for (const auto& s : banner->shown) shown.push_back(s.dialog->mid.toInt64());
        EXPECT_EQ(shown, c.bannerFor);
    }
}

TEST_F(Sending, BannerShowsTheSenderAndTheTextOrAttachments) {
    cacheUser(7, "Vera");
    deliver({{.mid = 70, .uid = 7, .body = ""}});
    cacheUser(8, "Gleb");
    deliver({{.mid = 71, .uid = 8, .body = "see you"}});
    ASSERT_EQ(banner->shown.size(), 2u);
    EXPECT_EQ(banner->shown[0].name, "Vera");
    EXPECT_EQ(banner->shown[0].text, core::Strings::localized("Attachments"));
    EXPECT_EQ(banner->shown[1].text, "see you");

    core::UserDefaults::standard()->setBool("label", false);
    core::UserDefaults::standard()->setBool("sound", false);
    deliver({{.mid = 72, .uid = 8}});
    EXPECT_EQ(banner->shown.size(), 2u);
    EXPECT_EQ(sounds().size(), 2u);
    EXPECT_EQ(media::Vibration::count(), 3);
    EXPECT_EQ(media::AudioSession::category(), "playback");
}

TEST_F(Sending, OwnMessagesNeverAlertButAnotherMembersInTheSameBatchDoes) {
    cacheUser(kMe);
    cacheUser(7);
    deliver({{.mid = 80, .uid = 7, .out = 1, .from = kMe}, {.mid = 81, .uid = 7}});
    ASSERT_EQ(banner->shown.size(), 1u);
    EXPECT_EQ(banner->shown[0].dialog->mid.toInt64(), 81);
}

TEST_F(Sending, ASendersMessageEndsTheirTypingMark) {
    cacheUser(7);
    cacheUser(9);
    auto typing = [](std::int64_t uid, std::optional<std::int64_t> chat) {
        auto p = std::make_shared<PrintingUser>();
        p->u = APIStorage::sharedStorage()->getUser(uid);
        p->chatId = chat;
        return p;
    };
    engine->printingUsers["7"] = {typing(7, std::nullopt)};
    engine->printingUsers["-3"] = {typing(9, 3), typing(7, 3)};
    deliver({{.mid = 90, .uid = 7}, {.mid = 91, .uid = 9, .chat = 3, .from = 9}, {.mid = 92, .uid = 7, .out = 1}});

    EXPECT_FALSE(engine->printingUsers.contains("7"));
    ASSERT_EQ(engine->printingUsers["-3"].size(), 1u);
    EXPECT_EQ(engine->printingUsers["-3"][0]->u->uid.toInt64(), 7);
    EXPECT_EQ(posted(kUserPrintUpdate), (std::vector<Json>{7, -3}));
    // Announced inside the batch's transaction, after the messages.
    std::vector<std::string> order;
    for (const auto& [name, value] : notes)
        if (name == kDidRecievedNewMessages || name == kUserPrintUpdate || name == kEndChatTableTransaction)
            order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{kDidRecievedNewMessages, kUserPrintUpdate, kUserPrintUpdate,
                                               kEndChatTableTransaction}));
}

TEST_F(Sending, ForwardedSendersNotInTheCacheAreLoaded) {
    cacheUser(7);
    Json fwd = Json::array({{{"uid", 33}, {"date", 1}, {"body", "old"}}, {{"uid", 7}, {"date", 2}, {"body", "older"}},
                            {{"uid", 33}, {"date", 3}, {"body", "again"}}});
    deliver({{.mid = 95, .uid = 7, .fwd = fwd}});
    auto lookups = sentOf<users_get_req>();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0]->uids.asString(), "33");
    EXPECT_EQ(lookups[0]->fields.asString(), MessagesController::kUserFields);

    answer(lookups[0], Json::array({{{"uid", 33}, {"first_name", "Olga"}, {"last_name", "K"}}}));
    EXPECT_EQ(APIStorage::sharedStorage()->getUser(33)->first_name.toString(), "Olga");
    EXPECT_EQ(posted(kForwardedUsersDidLoaded).size(), 1u);
}

// --- Sending

TEST_F(Sending, SendCarriesTheComposedMessage) {
    auto m = descriptor(7, 3);
    m->body = "look";
    m->title = "Trip";
    m->geo = std::make_shared<TamorGeo>();
    m->geo->latitude = 59.9;
    m->geo->longitude = 30.3;
    engine->sendMessageWithAttachWithForwarded(m, "photo1_2,audio3_4", std::string("11,12"));
    auto req = lastSend();
    EXPECT_EQ(req->serialize(), (Json{{"uid", 7}, {"chat_id", 3}, {"message", "look"}, {"title", "Trip"},
                                      {"type", 1}, {"forward_messages", "11,12"}, {"attachment", "photo1_2,audio3_4"},
                                      {"lat", 59.9}, {"long", 30.3}}));
    EXPECT_EQ(engine->pendingMessages, std::vector{m});

    send(8);
    EXPECT_FALSE(lastSend()->attachments.isSet());
    EXPECT_FALSE(lastSend()->forward_messages.isSet());
}

TEST_F(Sending, AnsweredSendTakesItsIdAndJoinsTheDialogs) {
    auto m = send(7);
    answer(lastSend(), 500);
    EXPECT_EQ(m->mid.toInt64(), 500);
    EXPECT_FALSE(m->isSending);
    EXPECT_EQ(m->sendState, TamorMessage::kSendStateUnread);
    EXPECT_TRUE(engine->pendingMessages.empty());
    EXPECT_EQ(engine->dialogsByUids.at(7), m);
    ASSERT_EQ(posted(kMessageDidSended).size(), 1u);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), std::vector<Json>{2});
}

TEST_F(Sending, FailedSendsCountDownFromMinusOneAcrossRestarts) {
    auto first = send(7);
    fail(lastSend());
    auto second = send(7);
    lastSend()->buildresponse({{"error", {{"error_code", 9}, {"error_msg", "Flood control"}}}});
    lastSend()->runDidFinishBlock();
    auto third = send(7);
    answer(lastSend(), 0);  // an answer that names no message

    EXPECT_EQ(first->mid.toInt64(), -1);
    EXPECT_EQ(second->mid.toInt64(), -2);
    EXPECT_EQ(third->mid.toInt64(), -3);
    for (const auto& m : {first, second, third}) {
        EXPECT_EQ(m->sendState, TamorMessage::kSendStateFailed);
        EXPECT_FALSE(m->isSending);
    }
    EXPECT_TRUE(engine->dialogsArray.empty());  // failed messages stay out of the list
    EXPECT_EQ(posted(kMessageDidSended).size(), 3u);
    EXPECT_TRUE(posted(kDialogsDidFinishLoadingWithStatus).empty());

    // Written through at once: the settings file holds the next id.
    auto reopened = core::UserDefaults::open(core::UserDefaults::standard()->path());
    EXPECT_EQ(reopened->integerForKey("lastId"), -4);

    // A damaged setting cannot hand out one of the service's ids.
    core::UserDefaults::standard()->setInteger("lastId", 12);
    auto fourth = send(7);
    fail(lastSend());
    EXPECT_EQ(fourth->mid.toInt64(), -1);
}

TEST_F(Sending, AServiceMessageWithoutAnIdAboveZeroNeverOverwritesAKeptOne) {
    cacheUser(7);
    auto failed = send(7, "kept for a resend");
    failed->date = 1700000100;  // newer than the page below, so the cache's load shows it
    fail(lastSend());
    ASSERT_EQ(failed->mid.toInt64(), -1);
    deliver({{.mid = -1, .uid = 7, .body = "forged by the service"}, {.mid = 0, .uid = 7}, {.mid = 52, .uid = 7}});
    EXPECT_EQ(deliveredBatches(), (std::vector<std::vector<std::int64_t>>{{52}}));

    APIStorage::sharedStorage()->queue().drain();
    std::shared_ptr<APIStorageHistoryPage> page;
    core::NotificationCenter::defaultCenter().addObserver(&page, kMessagesForChatDidFinishLoadingCache, [&](const core::Notification& n) {
        page = n.objectAs<APIStorageHistoryPage>();
    });
    APIStorage::sharedStorage()->loadMessagesForChatWithOffsetAndCountOrMidAndMinDate(7, 0, 50, std::nullopt, std::int64_t{4000000000});
    core::RunLoop::main().runUntil([&] { return page != nullptr; }, 10);
    core::NotificationCenter::defaultCenter().removeObserver(&page);
    ASSERT_TRUE(page);
    std::map<std::int64_t, std::string> bodies;
    for (const auto& m : page->result) bodies[m->mid.toInt64()] = m->body.toString();
    EXPECT_EQ(bodies, (std::map<std::int64_t, std::string>{{-1, "kept for a resend"}, {52, "hello"}}));
}

TEST_F(Sending, OwnCopyIsHeldWhileSendingAndTellsTheSentMessageItWasRead) {
    cacheUser(7);
    auto m = send(7);
    // The service's copy arrives first, already read by the peer, with another own message.
    deliver({{.mid = 600, .uid = 7, .out = 1, .read = 1}, {.mid = 601, .uid = 7, .out = 1}, {.mid = 602, .uid = 8}});
    EXPECT_EQ(engine->myRecievedMessages.size(), 2u);
    EXPECT_EQ(deliveredBatches(), (std::vector<std::vector<std::int64_t>>{{602}}));
    EXPECT_FALSE(engine->dialogsByUids.contains(7));

    answer(lastSend(), 600);
    EXPECT_EQ(m->sendState, TamorMessage::kSendStateNone);
    EXPECT_EQ(posted(kMessageReadStateChanged), (std::vector<Json>{Json{{"mid", 600}, {"read", true}}}));
    // The held copy of the sent message is dropped; the other own message is released.
    EXPECT_EQ(deliveredBatches(), (std::vector<std::vector<std::int64_t>>{{602}, {601}}));
    EXPECT_TRUE(engine->myRecievedMessages.empty());
    EXPECT_EQ(engine->dialogsByUids.at(7)->mid.toInt64(), 601);
}

TEST_F(Sending, OverlappingSendsReleaseTheHeldListAfterTheLastAnswer) {
    auto a = send(7);
    auto b = send(8);
    deliver({{.mid = 700, .uid = 7, .out = 1}, {.mid = 701, .uid = 8, .out = 1}, {.mid = 702, .uid = 9, .from = kMe}});
    engine->pendingRead[701] = true;  // the peer read b while a was still on its way
    engine->pendingRead[702] = false;
    auto sends = sentOf<messages_send_req>();

    answer(sends[1], 701);
    EXPECT_EQ(b->sendState, TamorMessage::kSendStateNone);
    EXPECT_EQ(posted(kMessageReadStateChanged), (std::vector<Json>{Json{{"mid", 701}, {"read", true}}}));
    EXPECT_EQ(engine->myRecievedMessages.size(), 2u);  // a is still pending
    EXPECT_EQ(deliveredBatches(), (std::vector<std::vector<std::int64_t>>{{}}));

    fail(sends[0]);
    EXPECT_EQ(a->mid.toInt64(), -1);
    EXPECT_EQ(deliveredBatches(), (std::vector<std::vector<std::int64_t>>{{}, {700, 702}}));
    EXPECT_TRUE(engine->myRecievedMessages.empty());
    EXPECT_TRUE(engine->pendingRead.empty());
    EXPECT_EQ(engine->dialogsByUids.at(9)->read_state.toInt(), 0);  // the read change that came while held
    EXPECT_EQ(engine->dialogsByUids.at(7)->mid.toInt64(), 700);     // released, and the failed copy is not listed
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus).back(), 2);
}

// --- Read state

TEST_F(Sending, MarkingReadUpdatesTheListAndTellsTheService) {
    auto listed = enginetest::message(40, 7, 100);
    engine->insertMessageToArray(listed);
    auto unsent = std::make_shared<TamorMessage>();
    engine->markMessagesAsRead({unsent});
    engine->markMessagesAsRead({enginetest::message(40, 7, 100), enginetest::message(41, 7, 90)});

    auto marks = sentOf<messages_markAsRead_req>();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->serialize(), (Json{{"mids", ""}}));
    EXPECT_EQ(marks[1]->mids.asString(), "40,41");
    EXPECT_EQ(listed->read_state.toInt(), 1);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), (std::vector<Json>{2, 2}));
}

// --- Opening a dialog

TEST_F(Sending, PushedConversationIsLoadedByMemberOrChat) {
    struct Case {
        std::int64_t peer;
        std::string history, members;
    };
    const Case cases[] = {
        {5, "{\"count\":1, \"uid\":5}", "API.getProfiles("},
        {2000000005, "{\"count\":1, \"chat_id\":5}", "API.messages.getChatUsers({\"chat_id\":5, \"fields\":"},
        {2000000000, "{\"count\":1, \"chat_id\":0}", "API.messages.getChatUsers({\"chat_id\":0, \"fields\":"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer);
        engine->openChat(c.peer);
        const std::string code = std::dynamic_pointer_cast<execute_req>(sent.back())->code.asString();
        EXPECT_NE(code.find("var a = API.messages.getHistory(" + c.history + ");"), std::string::npos);
        EXPECT_NE(code.find("var b = " + c.members), std::string::npos);
        EXPECT_NE(code.find("var c = API.messages.getById({\"mid\":a@.mid, \"preview_length\":0}); "
                            "var d = API.getServerTime(); return {\"messages\": c, \"users\": b, \"time\": d};"),
                  std::string::npos);
    }
}

TEST_F(Sending, PushedConversationOpensItsScreenUnlessItIsOnTop) {
    screens->top = descriptor(9);
    engine->openChat(2000000005);
    answer(sent.back(), {{"messages", counted({{.mid = 5, .uid = 9, .chat = 5, .from = 9}})},
                         {"users", Json::array({{{"uid", 9}, {"first_name", "Ira"}}})}});
    ASSERT_EQ(screens->shown.size(), 1u);
    EXPECT_EQ(screens->shown[0]->chat_id.toInt64(), 5);
    EXPECT_TRUE(APIStorage::sharedStorage()->getUser(9));

    // The same member's dialog is already on top: it is reloaded, not opened again.
    engine->openChat(9);
    answer(sent.back(), {{"messages", counted({{.mid = 6, .uid = 9}})}});
    // Nothing in the answer, or an answer that is no object: nothing happens.
    engine->openChat(10);
    answer(sent.back(), {{"messages", Json::array()}});
    engine->openChat(11);
    answer(sent.back(), "oops");
    EXPECT_EQ(screens->shown.size(), 1u);

    auto tapped = descriptor(12);
    engine->didTapNotificationDialog(tapped);
    EXPECT_EQ(screens->shown.back(), tapped);
}

}  // namespace
