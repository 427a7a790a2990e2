// The message methods against the simulator: requests serialised as the client sends them and
// answers read back into laid-out messages.
#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "platform/core/DateFormatter.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::Json;

class MessagesSim : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.started) << f.startError;
        ASSERT_TRUE(f.signIn());
        core::setUses24HourClockPreference(false);
        TamorAPIController::Instance()->is24hour = false;
    }
    void TearDown() override {
        core::setUses24HourClockPreference(std::nullopt);
        TamorAPIController::Instance()->is24hour = core::uses24HourClock();
    }

    // Sends the request's parameters as a signed call and reads the answer into its response.
    template <class Res>
    std::shared_ptr<Res> send(TamorRequest& r) {
        simtest::Pairs pairs;
        Json params = r.serialize();
        for (const auto& [k, v] : params.items()) pairs.emplace_back(k, core::jsonToString(v));
        std::string method = r.getMethodName().substr(std::string("/method/").size());
        auto res = std::dynamic_pointer_cast<Res>(r.buildresponse(f.call(method, pairs)));
        EXPECT_TRUE(res && res->isSuccess()) << method << ": " << (res ? res->error_msg.toString() : "no response");
        return res;
    }

    simtest::SimFixture f;
};

TEST_F(MessagesSim, HistoryPagesBecomeLaidOutMessages) {
    messages_getDialogs_req dialogs;
    dialogs.count = 50;
    auto d = send<messages_getDialogs_res>(dialogs);
    ASSERT_TRUE(d && d->messages && !d->messages->empty());

    std::size_t messages = 0, photos = 0, forwards = 0;
    for (const auto& last : *d->messages) {
        messages_getHistory_req history;
        if (!last->chat_id.empty()) history.chat_id = last->chat_id.json();
        else history.uid = last->uid.json();
        history.count = 50;
        auto h = send<messages_getHistory_res>(history);
        ASSERT_TRUE(h && h->messages);
        for (const auto& m : *h->messages) {
            ++messages;
            EXPECT_GE(m->sizePortrait.height, 31);
            EXPECT_GE(m->sizePortrait.width, 22);
            if (!m->attachments) continue;
            for (const auto& a : *m->attachments) {
                if (a->photo) {
                    ++photos;
                    EXPECT_GT(a->frame.width, 0);
                    EXPECT_LE(a->frame.x + a->frame.width, 196);
                }
                if (a->mess) {
                    ++forwards;
                    EXPECT_TRUE(a->mess->forwarded);
                    EXPECT_GE(a->mess->level, 1);
                    EXPECT_GE(a->mess->sizePortrait.width, 120);
                }
            }
        }
    }
    EXPECT_GT(messages, 100u);
    EXPECT_GT(photos, 0u);
    EXPECT_GT(forwards, 0u);
}

TEST_F(MessagesSim, ChatManagementSearchAndDeletion) {
    messages_createChat_req create;
    create.uids = "2,3";
    create.title = "Weekend";
    auto created = send<messages_createChat_res>(create);
    ASSERT_TRUE(created);
    Json chatId = created->response.json();

    messages_editChat_req edit;
    edit.chat_id = chatId;
    edit.title = "Long weekend";
    send<messages_editChat_res>(edit);
    messages_addChatUser_req add;
    add.chat_id = chatId;
    add.uid = 4;
    send<messages_addChatUser_res>(add);
    messages_removeChatUser_req remove;
    remove.chat_id = chatId;
    remove.uid = 2;
    send<messages_removeChatUser_res>(remove);
    messages_getChat_req get;
    get.chat_id = chatId;
    auto chat = send<messages_getChat_res>(get);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->title.toString(), "Long weekend");
    EXPECT_EQ(chat->users.json(), Json::array({1, 3, 4}));

    messages_searchDialogs_req search;
    search.q = "long week";
    auto found = send<messages_searchDialogs_res>(search);
    ASSERT_TRUE(found && found->items && found->items->size() == 1);

    messages_setActivity_req typing;
    typing.chat_id = chatId;
    typing.type = "typing";
    send<messages_setActivity_res>(typing);

    // A sent message disappears from the member's view when deleted and comes back restored.
    messages_send_req post;
    post.chat_id = chatId;
    post.message = "see you at zqxv";
    auto sent = send<messages_send_res>(post);
    ASSERT_TRUE(sent);
    messages_search_req byText;
    byText.q = "ZQXV";
    EXPECT_EQ(send<messages_search_res>(byText)->count.toInt(), 1);
    messages_delete_req del;
    del.mids = sent->response.toString();
    send<messages_delete_res>(del);
    EXPECT_EQ(send<messages_search_res>(byText)->count.toInt(), 0);
    messages_restore_req restore;
    restore.mid = sent->response.json();
    send<messages_restore_res>(restore);
    auto again = send<messages_search_res>(byText);
    ASSERT_TRUE(again->messages && again->messages->size() == 1);
    EXPECT_EQ((*again->messages)[0]->body.toString(), "see you at zqxv");

    messages_get_req outgoing;
    outgoing.out = 1;
    outgoing.count = 1;
    auto out = send<messages_get_res>(outgoing);
    ASSERT_TRUE(out->messages && out->messages->size() == 1);
    EXPECT_EQ((*out->messages)[0]->out.toInt(), 1);

    messages_getLastActivity_req activity;
    activity.uid = 2;
    auto last = send<messages_getLastActivity_res>(activity);
    EXPECT_FALSE(last->online.empty());
    EXPECT_FALSE(last->time.empty());
}

}  // namespace
