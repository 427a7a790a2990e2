// Dialogs, history, sending and read marks, the script method and the long poll, end to end.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::Json;
using simtest::Pairs;
using simtest::SimFixture;

const char* kFields =
    "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,can_post,sex,photo_big";

class Messaging : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.started) << f.startError;
        ASSERT_TRUE(f.signIn());
    }

    // GET on the long-poll server that messages.getLongPollServer names.
    Json poll(const Json& server, std::int64_t ts, int wait) {
        std::string address = server["server"];
        std::string path = address.substr(address.find('/'));
        httplib::Client lp("http://" + address.substr(0, address.find('/')));
        lp.set_read_timeout(40);
        auto res = lp.Get((path + "?act=a_check&key=" + server["key"].get<std::string>() + "&ts=" + std::to_string(ts) +
                           "&wait=" + std::to_string(wait) + "&mode=8")
                              .c_str());
        return res ? Json::parse(res->body) : Json{{"transport_error", true}};
    }

    SimFixture f;
};

TEST_F(Messaging, DemoWorldIsRich) {
    Json dialogs = f.call("messages.getDialogs", {{"count", "200"}});
    ASSERT_TRUE(dialogs["response"].is_array());
    EXPECT_GE(dialogs["response"][0].get<int>(), 20);
    bool chat = false, unread = false;
    std::int64_t lastDate = INT64_MAX;
    for (size_t i = 1; i < dialogs["response"].size(); ++i) {
        const Json& m = dialogs["response"][i];
        chat = chat || m.contains("chat_id");
        unread = unread || (m["read_state"] == 0 && m["out"] == 0);
        EXPECT_LE(m["date"].get<std::int64_t>(), lastDate);
        lastDate = m["date"];
    }
    EXPECT_TRUE(chat);
    EXPECT_TRUE(unread);
    Json members = f.call("users.get", {{"uids", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30"}});
    EXPECT_EQ(members["response"].size(), 30u);
    Json counters = f.call("getCounters");
    EXPECT_GT(counters["response"]["messages"].get<int>(), 0);
    EXPECT_GT(counters["response"]["friends"].get<int>(), 0);
}

TEST_F(Messaging, SendHistoryAndReadMarks) {
    Json sent = f.call("messages.send", {{"uid", "5"}, {"message", "Привет & hello"}, {"attachment", "photo1_456001"}});
    ASSERT_TRUE(sent["response"].is_number_integer()) << sent.dump();
    std::int64_t mid = sent["response"];

    Json history = f.call("messages.getHistory", {{"uid", "5"}, {"count", "3"}});
    ASSERT_GE(history["response"].size(), 2u);
    const Json& newest = history["response"][1];
    EXPECT_EQ(newest["mid"], mid);
    EXPECT_EQ(newest["out"], 1);
    EXPECT_EQ(newest["uid"], 5);
    EXPECT_EQ(newest["body"], "Привет & hello");
    EXPECT_EQ(newest["read_state"], 0);
    EXPECT_EQ(newest["attachments"][0]["type"], "photo");

    // Older pages, oldest-first paging and paging from a message id.
    std::int64_t total = history["response"][0];
    Json rev = f.call("messages.getHistory", {{"uid", "5"}, {"count", "2"}, {"rev", "1"}});
    ASSERT_EQ(rev["response"].size(), 3u);
    EXPECT_LT(rev["response"][1]["mid"].get<std::int64_t>(), rev["response"][2]["mid"].get<std::int64_t>());
    std::int64_t second = rev["response"][2]["mid"];
    Json from = f.call("messages.getHistory", {{"uid", "5"}, {"count", "200"}, {"start_mid", std::to_string(second)}, {"rev", "1"}});
    EXPECT_EQ(from["response"][1]["mid"], second);
    EXPECT_EQ(from["response"].size(), static_cast<size_t>(total));  // all but the oldest, plus the count
    Json offset = f.call("messages.getHistory", {{"uid", "5"}, {"offset", "1"}, {"count", "1"}});
    EXPECT_EQ(offset["response"][1]["mid"], history["response"][2]["mid"]);

    // The peer reads it.
    Json read = f.sim.control("call", {{"as", 5}, {"method", "messages.markAsRead"}, {"params", {{"mids", std::to_string(mid)}}}});
    EXPECT_EQ(read["response"], 1);
    Json byId = f.call("messages.getById", {{"mid", std::to_string(mid)}});
    EXPECT_EQ(byId["response"][0], 1);
    EXPECT_EQ(byId["response"][1]["read_state"], 1);

    // Nobody else sees it.
    Json other = f.sim.control("call", {{"as", 6}, {"method", "messages.getById"}, {"params", {{"mids", std::to_string(mid)}}}});
    EXPECT_EQ(other["response"], Json::array({0}));
    EXPECT_EQ(core::jsonInt(f.call("messages.send", {{"uid", "5"}})["error"], "error_code"), 100);
}

TEST_F(Messaging, ChatsAnswerOnlyTheirMembers) {
    Json chat = f.call("messages.getChat", {{"chat_id", "1"}});
    ASSERT_TRUE(chat["response"].is_object()) << chat.dump();
    EXPECT_EQ(chat["response"]["chat_id"], 1);
    EXPECT_EQ(chat["response"]["type"], "chat");
    Json users = f.call("messages.getChatUsers", {{"chat_id", "1"}, {"fields", kFields}});
    EXPECT_EQ(users["response"].size(), chat["response"]["users"].size());
    EXPECT_TRUE(users["response"][0].contains("photo_rec"));

    std::int64_t outsider = 0;
    for (std::int64_t uid = 2; uid < 37 && !outsider; ++uid) {
        bool member = false;
        for (const auto& u : chat["response"]["users"]) member = member || u == uid;
        if (!member) outsider = uid;
    }
    Json refused = f.sim.control("call", {{"as", outsider}, {"method", "messages.getChat"}, {"params", {{"chat_id", 1}}}});
    EXPECT_EQ(refused["error_code"], 15);
}

TEST_F(Messaging, ExecuteRunsTheDialogsScriptAgainstTheWorld) {
    std::string code = std::string("var a = API.messages.getDialogs({\"offset\":0, \"count\":50}); ") +
                       "var b = API.getProfiles({\"fields\":\"" + kFields + "\", \"uids\":a@.uid}); " +
                       "var c = API.getProfiles({\"fields\":\"" + kFields + "\", \"uids\":a@.chat_active}); " +
                       "var d = API.getServerTime(); var m = API.getCounters(); " +
                       "return {\"messages\": a, \"users\": b, \"cusers\": c, \"time\": d, \"unread\": m};";
    Json r = f.call("execute", {{"code", code}});
    ASSERT_TRUE(r["response"].is_object()) << r.dump().substr(0, 500);
    const Json& resp = r["response"];
    EXPECT_GE(resp["messages"][0].get<int>(), 20);
    EXPECT_GT(resp["users"].size(), 10u);
    EXPECT_GT(resp["cusers"].size(), 2u);
    EXPECT_TRUE(resp["time"].is_number_integer());
    EXPECT_TRUE(resp["unread"].contains("messages"));

    // A failing call yields false and is reported beside the answer.
    Json partial = f.call("execute", {{"code", "var a = API.messages.getChat({\"chat_id\":999}); return [a, API.getServerTime()];"}});
    EXPECT_EQ(partial["response"][0], false);
    EXPECT_EQ(partial["execute_errors"][0]["method"], "messages.getChat");
    EXPECT_EQ(core::jsonInt(f.call("execute", {{"code", "return API.execute({\"code\": \"\"});"}})["error"], "error_code"), 13);
}

// The engine's other scripts, with the world's own ids: every call inside must succeed.
TEST_F(Messaging, ExecuteRunsTheEngineScripts) {
    Json last = f.call("messages.getHistory", {{"chat_id", "1"}, {"count", "3"}});
    ASSERT_GE(last["response"].size(), 3u) << last.dump();
    std::string mid = std::to_string(last["response"][2]["mid"].get<std::int64_t>());
    std::string profiles = std::string("var b = API.getProfiles({\"fields\":\"") + kFields + "\", \"uids\":a@.uid});";
    std::string chatUsers = std::string("var b = API.messages.getChatUsers({\"chat_id\":1, \"fields\":\"") + kFields + "\"});";
    const std::string scripts[] = {
        "var a = API.messages.getById({\"mid\":" + mid + ", \"preview_length\":0}); " + profiles +
            " var d = API.getServerTime(); return {\"messages\": a, \"users\": b, \"time\": d};",
        "var a = API.messages.getHistory({\"count\":1, \"uid\":5}); " + profiles +
            " var c = API.messages.getById({\"mid\":a@.mid, \"preview_length\":0}); var d = API.getServerTime(); "
            "return {\"messages\": c, \"users\": b, \"time\": d};",
        "var a = API.messages.getHistory({\"count\":1, \"chat_id\":1}); " + chatUsers +
            " var c = API.messages.getById({\"mid\":a@.mid, \"preview_length\":0}); var d = API.getServerTime(); "
            "return {\"messages\": c, \"users\": b, \"time\": d};",
        "var a = API.messages.getHistory({\"count\":20, \"chat_id\":1, \"start_mid\":" + mid + ", \"rev\":1}); " + chatUsers +
            " var d = API.getServerTime(); return {\"messages\": a, \"users\": b, \"time\": d};",
        "var a = API.messages.getHistory({\"offset\":20, \"count\":20, \"uid\":5}); var d = API.getServerTime(); "
            "return {\"messages\": a, \"time\": d};",
        "var a = API.messages.getChat({\"chat_id\":\"1\"}); var b = API.getProfiles({\"fields\":\"" + std::string(kFields) +
            "\", \"uids\":a.users}); return {\"info\": a, \"users\": b};",
    };
    for (const auto& code : scripts) {
        Json r = f.call("execute", {{"code", code}});
        EXPECT_FALSE(r.contains("execute_errors")) << code << "\n" << r.dump().substr(0, 400);
        ASSERT_TRUE(r["response"].is_object()) << code << "\n" << r.dump().substr(0, 400);
        for (auto it = r["response"].begin(); it != r["response"].end(); ++it)
            EXPECT_FALSE(it.value().is_null() || it.value() == Json::array()) << code << ": " << it.key();
    }
}

TEST_F(Messaging, LongPollReturnsOnAnInjectedMessage) {
    Json server = f.call("messages.getLongPollServer")["response"];
    ASSERT_TRUE(server.contains("key")) << server.dump();
    EXPECT_EQ(server["server"].get<std::string>().rfind("127.0.0.1:" + std::to_string(f.sim.port()) + "/im/", 0), 0u);

    auto start = std::chrono::steady_clock::now();
    auto pending = std::async(std::launch::async, [&] { return poll(server, server["ts"], 25); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Json injected = f.sim.control("message", {{"from", 5}, {"to", 1}, {"body", "new!"}});
    Json answer = pending.get();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(answer["updates"].size(), 1u) << answer.dump();
    EXPECT_EQ(answer["updates"][0][0], 4);
    EXPECT_EQ(answer["updates"][0][1], injected["mid"]);
    EXPECT_EQ(answer["updates"][0][3], 5);

    // It shows up in history too.
    Json history = f.call("messages.getHistory", {{"uid", "5"}, {"count", "1"}});
    EXPECT_EQ(history["response"][1]["mid"], injected["mid"]);

    // The member's own send comes back as an outgoing event; events pending answer at once.
    f.call("messages.send", {{"uid", "5"}, {"message", "reply"}});
    Json own = poll(server, answer["ts"], 25);
    ASSERT_EQ(own["updates"].size(), 1u);
    EXPECT_EQ(own["updates"][0][2].get<int>() & 2, 2);
}

TEST_F(Messaging, LongPollTimesOutAfterWait) {
    Json server = f.call("messages.getLongPollServer")["response"];
    auto start = std::chrono::steady_clock::now();
    Json answer = poll(server, server["ts"], 1);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(950));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_EQ(answer["ts"], server["ts"]);
    EXPECT_EQ(answer["updates"], Json::array());
}

TEST_F(Messaging, LongPollFailures) {
    Json server = f.call("messages.getLongPollServer")["response"];
    std::int64_t ts = server["ts"];
    EXPECT_EQ(poll(server, ts + 100, 1)["failed"], 1);
    Json badKey = server;
    badKey["key"] = "nope";
    EXPECT_EQ(poll(badKey, ts, 1)["failed"], 2);

    f.sim.control("longpoll", {{"failed", 1}});
    Json one = poll(server, ts, 1);
    EXPECT_EQ(one["failed"], 1);
    EXPECT_TRUE(one.contains("ts"));
    f.sim.control("longpoll", {{"failed", 2}});
    EXPECT_EQ(poll(server, ts, 1)["failed"], 2);
    EXPECT_EQ(poll(server, ts, 0)["failed"], 2);  // that key stays dead

    // Typing and online events reach the right members.
    Json fresh = f.call("messages.getLongPollServer")["response"];
    f.sim.control("typing", {{"from", 5}, {"to", 1}});
    Json typing = poll(fresh, fresh["ts"], 1);
    ASSERT_EQ(typing["updates"].size(), 1u);
    EXPECT_EQ(typing["updates"][0], Json::array({61, 5, 1}));
}

}  // namespace
