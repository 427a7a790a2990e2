#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SDK/methods/MessagesMethods.h"

using core::Json;

namespace {

// Sets every parameter of a request to a value derived from its service name, so the expected
// parameters read as the list of names.
Json fillAll(TamorRequest& r) {
    Json expected = Json::object();
    for (TamorParam* p : r.params()) {
        std::string value = std::string("v_") + p->wireName();
        *p = value;
        expected[p->wireName()] = value;
    }
    return expected;
}

struct MethodCase {
    std::function<std::shared_ptr<TamorRequest>()> make;
    const char* path;
    std::vector<std::string> params;  // the service names, every one sent when set
};

template <class Req>
std::function<std::shared_ptr<TamorRequest>()> maker() {
    return [] { return std::make_shared<Req>(); };
}

}  // namespace

TEST(MessagesMethods, EveryMethodSendsItsParametersUnderTheServiceNames) {
    const MethodCase cases[] = {
        {maker<messages_get_req>(), "messages.get", {"out", "offset", "count", "filters", "preview_length", "time_offset"}},
        {maker<messages_getDialogs_req>(), "messages.getDialogs", {"uid", "chat_id", "offset", "count", "preview_length"}},
        {maker<messages_getHistory_req>(), "messages.getHistory", {"uid", "chat_id", "offset", "count", "start_mid", "rev"}},
        {maker<messages_getById_req>(), "messages.getById", {"mid", "mids", "preview_length"}},
        {maker<messages_search_req>(), "messages.search", {"q", "offset", "count"}},
        {maker<messages_searchDialogs_req>(), "messages.searchDialogs", {"q", "fields"}},
        {maker<messages_send_req>(), "messages.send",
         {"uid", "chat_id", "message", "title", "type", "forward_messages", "attachment", "lat", "long"}},
        {maker<messages_delete_req>(), "messages.delete", {"mids"}},
        {maker<messages_restore_req>(), "messages.restore", {"mid"}},
        {maker<messages_deleteDialog_req>(), "messages.deleteDialog", {"uid", "chat_id", "offset", "limit"}},
        {maker<messages_markAsRead_req>(), "messages.markAsRead", {"mids"}},
        {maker<messages_markAsNew_req>(), "messages.markAsNew", {"mids"}},
        {maker<messages_setActivity_req>(), "messages.setActivity", {"uid", "chat_id", "type"}},
        {maker<messages_createChat_req>(), "messages.createChat", {"uids", "title"}},
        {maker<messages_editChat_req>(), "messages.editChat", {"chat_id", "title"}},
        {maker<messages_addChatUser_req>(), "messages.addChatUser", {"chat_id", "uid"}},
        {maker<messages_removeChatUser_req>(), "messages.removeChatUser", {"chat_id", "uid"}},
        {maker<messages_getChat_req>(), "messages.getChat", {"chat_id"}},
        {maker<messages_getChatUsers_req>(), "messages.getChatUsers", {"chat_id", "fields"}},
        {maker<messages_getLastActivity_req>(), "messages.getLastActivity", {"uid"}},
        {maker<messages_getLongPollServer_req>(), "messages.getLongPollServer", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = c.make();
        EXPECT_EQ(r->getMethodName(), std::string("/method/") + c.path);
        EXPECT_EQ(r->serialize(), Json::object());  // no defaults
        Json expected = fillAll(*r);
        std::vector<std::string> names;
        for (const auto& [k, v] : expected.items()) names.push_back(k);
        std::vector<std::string> wanted = c.params;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(names, wanted);
        EXPECT_EQ(r->serialize(), expected);
    }
}

TEST(MessagesMethods, SendRenamesAttachmentsAndLongitude) {
    messages_send_req r;
    r.uid = 5;
    r.attachments = "photo1_2,doc1_3";
    r.longt = 37.6;
    r.lat = 55.7;
    r.message = "hi";
    EXPECT_EQ(r.serialize(), (Json{{"uid", 5}, {"attachment", "photo1_2,doc1_3"}, {"long", 37.6}, {"lat", 55.7}, {"message", "hi"}}));
    auto res = std::dynamic_pointer_cast<messages_send_res>(r.buildresponse({{"response", 812}}));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->response.toInt(), 812);
}

TEST(MessagesMethods, CountedMessageListsReadCountAndLaidOutMessages) {
    messages_getHistory_req r;
    auto res = std::dynamic_pointer_cast<messages_getHistory_res>(
        r.buildresponse({{"response", Json::array({2, {{"mid", 11}, {"body", "one"}}, {{"mid", 12}, {"body", "two"}}})}}));
    ASSERT_TRUE(res && res->messages);
    EXPECT_EQ(res->count.toInt(), 2);
    ASSERT_EQ(res->messages->size(), 2u);
    EXPECT_EQ((*res->messages)[1]->mid.toInt(), 12);
    EXPECT_GT((*res->messages)[0]->sizePortrait.height, 0);

    auto zero = std::dynamic_pointer_cast<messages_getHistory_res>(r.buildresponse({{"response", Json::array({0})}}));
    EXPECT_EQ(zero->count.toInt(), 0);
    EXPECT_TRUE(zero->messages && zero->messages->empty());
    auto none = std::dynamic_pointer_cast<messages_getHistory_res>(r.buildresponse({{"response", Json::array()}}));
    EXPECT_TRUE(none->count.empty());
    EXPECT_FALSE(none->messages.has_value());

    // The engine wraps parts of its script answers the same way.
    messages_getDialogs_res dialogs;
    dialogs.initWithDictionary({{"response", Json::array({1, {{"mid", 1}, {"body", "x"}}})}});
    EXPECT_EQ(dialogs.messages->size(), 1u);

    // A service error leaves every answer property unset.
    messages_getById_req byId;
    auto failed = std::dynamic_pointer_cast<messages_getById_res>(
        byId.buildresponse({{"error", {{"error_code", 6}, {"error_msg", "Too many requests"}}}}));
    EXPECT_FALSE(failed->isSuccess());
    EXPECT_TRUE(failed->count.empty());
    EXPECT_FALSE(failed->messages.has_value());
}

TEST(MessagesMethods, SearchDialogsSortsMatchesByType) {
    messages_searchDialogs_req r;
    auto res = std::dynamic_pointer_cast<messages_searchDialogs_res>(r.buildresponse(
        {{"response", Json::array({{{"type", "profile"}, {"uid", 5}, {"first_name", "Ann"}},
                                   {{"type", "chat"}, {"chat_id", 2}, {"title", "Team"}},
                                   {{"type", "email"}, {"email", "a@b.c"}},
                                   {{"type", "profile"}, {"uid", 6}}})}}));
    ASSERT_TRUE(res && res->profiles && res->items);
    ASSERT_EQ(res->profiles->size(), 2u);
    EXPECT_EQ((*res->profiles)[0]->uid.toInt(), 5);
    EXPECT_EQ((*res->profiles)[1]->uid.toInt(), 6);
    ASSERT_EQ(res->items->size(), 1u);
    EXPECT_EQ((*res->items)[0]->title.toString(), "Team");

    auto empty = std::dynamic_pointer_cast<messages_searchDialogs_res>(r.buildresponse({{"response", Json::array()}}));
    EXPECT_TRUE(empty->profiles && empty->profiles->empty() && empty->items && empty->items->empty());
    auto notList = std::dynamic_pointer_cast<messages_searchDialogs_res>(r.buildresponse({{"response", 1}}));
    EXPECT_FALSE(notList->profiles || notList->items);
}

TEST(MessagesMethods, FieldObjectsAndPlainLists) {
    messages_getChat_req chat;
    Json users = Json::array({1, 5, {{"uid", 7}}});
    auto c = std::dynamic_pointer_cast<messages_getChat_res>(chat.buildresponse(
        {{"response", {{"chat_id", 2}, {"title", "Team"}, {"type", "chat"}, {"admin_id", 1}, {"users", users}}}}));
    EXPECT_EQ(c->chat_id.toInt(), 2);
    EXPECT_EQ(c->title.toString(), "Team");
    EXPECT_EQ(c->type.toString(), "chat");
    EXPECT_EQ(c->admin_id.toInt(), 1);
    EXPECT_EQ(c->users.json(), users);
    auto bad = std::dynamic_pointer_cast<messages_getChat_res>(chat.buildresponse({{"response", Json::array({1})}}));
    for (const TamorValue* v : {&bad->chat_id, &bad->title, &bad->type, &bad->admin_id, &bad->users}) EXPECT_TRUE(v->empty());

    messages_getLongPollServer_req lp;
    EXPECT_EQ(lp.serialize(), Json::object());
    auto l = std::dynamic_pointer_cast<messages_getLongPollServer_res>(
        lp.buildresponse({{"response", {{"key", "k"}, {"server", "127.0.0.1:1/im/1"}, {"ts", 42}}}}));
    EXPECT_EQ(l->key.toString(), "k");
    EXPECT_EQ(l->server.toString(), "127.0.0.1:1/im/1");
    EXPECT_EQ(l->ts.toInt(), 42);

    messages_getLastActivity_req la;
    auto a = std::dynamic_pointer_cast<messages_getLastActivity_res>(la.buildresponse({{"response", {{"online", 0}, {"time", 1700000000}}}}));
    EXPECT_EQ(a->online.toInt(), 0);
    EXPECT_EQ(a->time.toInt64(), 1700000000);

    messages_getChatUsers_req cu;
    auto u = std::dynamic_pointer_cast<messages_getChatUsers_res>(cu.buildresponse({{"response", Json::array({{{"uid", 1}}, {{"uid", 5}}})}}));
    ASSERT_TRUE(u->users && u->users->size() == 2);
    EXPECT_EQ((*u->users)[1]->uid.toInt(), 5);

    messages_createChat_req cc;
    auto created = std::dynamic_pointer_cast<messages_createChat_res>(cc.buildresponse({{"response", 4}}));
    EXPECT_EQ(created->response.toInt(), 4);
}
