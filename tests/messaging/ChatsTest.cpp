// Multi-user chats, removing dialogs and the dialog search with recorded requests: what each
// operation sends, what it posts on an answer and on a failure, and which search answer shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorUser.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesNotifications.h"
#include "storage/APIStorage.h"
#include "tests/messaging/ChatsTestSupport.h"

namespace {

using core::Json;
using enginetest::Chats;

std::shared_ptr<TamorUser> member(std::int64_t uid) {
    auto u = std::make_shared<TamorUser>();
    u->uid = uid;
    return u;
}

TEST_F(Chats, MemberOperationsPostTheirRequestWhetherAnsweredOrFailed) {
    struct Case {
        const char* name;
        std::function<void(MessagesController&)> call;
        const char* notification;
        Json params;
    } cases[] = {
        {"members", [](MessagesController& e) { e.loadChatUsers(7); }, kChatListDidFinishLoading,
         {{"chat_id", 7}, {"fields", MessagesController::kUserFields}}},
        {"add", [](MessagesController& e) { e.addUserToChat(member(5), 7); }, kUserDidAddedToChat,
         {{"chat_id", 7}, {"uid", 5}}},
        {"remove", [](MessagesController& e) { e.removeUserFromChat(member(5), 7); }, kUserDidRemovedFromChat,
         {{"chat_id", 7}, {"uid", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool answered : {true, false}) {
            sent.clear();
            objectNotes.clear();
            c.call(*engine);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]->serialize(), c.params);
            if (answered) answer(sent[0], 1);
            else fail(sent[0]);
            auto posted = objects(c.notification);
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0], sent[0]);
        }
    }
}

TEST_F(Chats, LoadChatUsersHandsBackTheRequestItSent) {
    auto request = engine->loadChatUsers(3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(request, sent[0]);
}

TEST_F(Chats, CreatingAChatPostsItsIdOrMinusOne) {
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<TamorRequest>&)> reply;
        Json posted;
    } cases[] = {
        {"created", [](const auto& r) { answer(r, 42); }, 42},
        {"transport failure", [](const auto& r) { fail(r); }, -1},
        {"refused", [](const auto& r) {
             r->buildresponse(Json{{"error", {{"error_code", 100}, {"error_msg", "no"}}}});
             r->runDidFinishBlock();
         }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        notes.clear();
        engine->createDialogWithTitle({2, 3, 4}, "Ann, Bob, Cy");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->serialize(), (Json{{"uids", "2,3,4"}, {"title", "Ann, Bob, Cy"}}));
        c.reply(sent[0]);
        EXPECT_EQ(posted(kChatDidCreated), std::vector<Json>{c.posted});
    }
}

TEST_F(Chats, RetitlingChangesTheListedChatAtOnce) {
    auto chat = enginetest::message(10, 1, 1000, 7);
    chat->title = "Old";
    engine->insertMessageToArray(chat);
    engine->changeChatTitleToTitle(7, "New");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->serialize(), (Json{{"chat_id", 7}, {"title", "New"}}));
    EXPECT_FALSE(sent[0]->hasDidFinishBlock());
    EXPECT_EQ(chat->title.toString(), "New");
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus), std::vector<Json>{2});

    // An unlisted chat: only the request and the list notice.
    engine->changeChatTitleToTitle(8, "Other");
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(posted(kDialogsDidFinishLoadingWithStatus).size(), 2u);
}

TEST_F(Chats, RemovingADialogTakesOnlyListedEntriesOut) {
    auto privateDialog = enginetest::message(20, 5, 2000);
    auto chat = enginetest::message(10, 1, 1000, 7);
    engine->insertMessageToArray(privateDialog);
    engine->insertMessageToArray(chat);
    engine->sortDialogs();
    engine->dialogsCount = 30;
    engine->currentLoadingDialogsCount = 2;

    // Not an entry of the list (an equal copy is not the entry): nothing happens.
    engine->removeDialog(enginetest::message(20, 5, 2000));
    engine->removeDialog(nullptr);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(engine->dialogsArray.size(), 2u);
    EXPECT_EQ(engine->dialogsCount, 30);

    engine->removeDialog(chat);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->serialize(), (Json{{"chat_id", 7}}));
    EXPECT_EQ(engine->dialogsArray, std::vector{privateDialog});
    EXPECT_EQ(engine->dialogsCount, 29);
    EXPECT_EQ(engine->currentLoadingDialogsCount, 1);
    EXPECT_EQ(engine->dialogsByUids.at(-7), chat);

    engine->removeDialog(privateDialog);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]->serialize(), (Json{{"uid", 5}}));
    EXPECT_TRUE(engine->dialogsArray.empty());
    EXPECT_EQ(engine->dialogsCount, 28);
    EXPECT_TRUE(notes.empty());

    engine->removeMessage("4,5,6");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2]->serialize(), (Json{{"mids", "4,5,6"}}));
}

// --- Search

Json searchAnswer(std::int64_t uid, const std::string& chatTitle) {
    return Json::array({{{"type", "profile"}, {"uid", uid}, {"first_name", "U" + std::to_string(uid)}},
                        {{"type", "chat"}, {"chat_id", 9}, {"title", chatTitle}, {"users", {1, 2}}}});
}

class Search : public Chats {
protected:
    // The search that is on display, by its member's id (0 when the results are empty).
    std::int64_t shown() const {
        return engine->searchResultUser.empty() ? 0 : engine->searchResultUser[0]->uid.toInt64();
    }
    std::shared_ptr<TamorRequest> search(const std::string& q, double at) {
        core::Clock::setNow(at);
        engine->searchDialogs(q);
        return sent.back();
    }
};

TEST_F(Search, OnlyTheLatestSearchIssuedEndsOnDisplay) {
    auto first = search("an", 100);
    auto second = search("ann", 101);
    EXPECT_EQ(second->serialize(), (Json{{"q", "ann"}, {"fields", MessagesController::kUserFields}}));

    answer(second, searchAnswer(2, "Ann's"));
    EXPECT_EQ(shown(), 2);
    ASSERT_EQ(engine->searchResultMessages.size(), 1u);
    auto chat = std::dynamic_pointer_cast<TamorChat>(engine->searchResultMessages[0]);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->title.toString(), "Ann's");

    // The older answer comes late: dropped, though its profile still reaches the cache.
    answer(first, searchAnswer(3, "An's"));
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(APIStorage::sharedStorage()->getUser(3));
    EXPECT_EQ(posted(kSearchResultsUpdated), std::vector<Json>{1});
    EXPECT_EQ(engine->lastSearchTime, 101);
}

TEST_F(Search, AnswersInOrderEachShow) {
    auto first = search("an", 100);
    auto second = search("ann", 101);
    answer(first, searchAnswer(3, "An's"));
    EXPECT_EQ(shown(), 3);
    answer(second, searchAnswer(2, "Ann's"));
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(posted(kSearchResultsUpdated), (std::vector<Json>{1, 1}));
}

TEST_F(Search, ClearingDropsEveryPendingAnswer) {
    auto first = search("an", 100);
    auto second = search("ann", 101);
    answer(first, searchAnswer(3, "An's"));
    const auto sentBefore = sent.size();
    search("", 102);
    EXPECT_EQ(sent.size(), sentBefore);  // clearing asks nothing
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(engine->searchResultMessages.empty());
    answer(second, searchAnswer(2, "Ann's"));
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(posted(kSearchResultsUpdated), (std::vector<Json>{1, 1}));
}

TEST_F(Search, AFailedSearchPostsMinusOneEvenAfterANewerOneShowed) {
    auto first = search("an", 100);
    auto second = search("ann", 101);
    answer(second, searchAnswer(2, "Ann's"));
    fail(first);
    EXPECT_EQ(shown(), 2);
    auto refused = search("anna", 102);
    refused->buildresponse(Json{{"error", {{"error_code", 100}, {"error_msg", "bad q"}}}});
    refused->runDidFinishBlock();
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(posted(kSearchResultsUpdated), (std::vector<Json>{1, -1, -1}));
}

}  // namespace
