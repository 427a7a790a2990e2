#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Script.h"

namespace sim {
namespace {

const char* kFields =
    "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,can_post,sex,photo_big";

// Answers like the service and remembers every call.
struct FakeApi {
    std::vector<std::pair<std::string, Json>> calls;
    Json operator()(const std::string& method, const Json& args) {
        calls.emplace_back(method, args);
        if (method == "messages.getDialogs" || method == "messages.getById" || method == "messages.getHistory")
            return Json::array({2, {{"mid", 10}, {"uid", 5}, {"body", "hi"}},
                                {{"mid", 11}, {"uid", 7}, {"chat_id", 3}, {"chat_active", "7,8"}}});
        if (method == "getProfiles") return Json::array({{{"uid", 5}}, {{"uid", 7}}});
        if (method == "getServerTime") return 1700000000;
        if (method == "getCounters") return {{"messages", 4}, {"friends", 1}};
        if (method == "groups.getById") return Json::array({{{"gid", 9}, {"city", 2}}});
        if (method == "board.getTopics") return {{"topics", Json::array({7, {{"tid", 1}}})}};
        return nullptr;
    }
};

Json run(const std::string& code, FakeApi& api) {
    std::string error;
    auto script = Script::parse(code, error);
    EXPECT_TRUE(script) << error;
    if (!script) return nullptr;
    return script->run([&](const std::string& m, const Json& a) { return api(m, a); });
}

TEST(Script, RunsTheDialogsPageScript) {
    std::string code = std::string("var a = API.messages.getDialogs({\"offset\":0, \"count\":50}); ") +
                       "var b = API.getProfiles({\"fields\":\"" + kFields + "\", \"uids\":a@.uid}); " +
                       "var c = API.getProfiles({\"fields\":\"" + kFields + "\", \"uids\":a@.chat_active}); " +
                       "var d = API.getServerTime(); var m = API.getCounters(); " +
                       "return {\"messages\": a, \"users\": b, \"cusers\": c, \"time\": d, \"unread\": m};";
    FakeApi api;
    Json r = run(code, api);
    ASSERT_EQ(api.calls.size(), 5u);
    EXPECT_EQ(api.calls[0].second, Json({{"offset", 0}, {"count", 50}}));
    EXPECT_EQ(api.calls[1].second["uids"], Json::array({5, 7}));   // the count element has no uid
    EXPECT_EQ(api.calls[2].second["uids"], Json::array({"7,8"}));  // only chat messages have chat_active
    EXPECT_EQ(api.calls[2].second["fields"], kFields);
    EXPECT_EQ(api.calls[3].second, Json::object());
    EXPECT_EQ(r["time"], 1700000000);
    EXPECT_EQ(r["unread"]["messages"], 4);
    EXPECT_EQ(r["messages"][0], 2);
}

TEST(Script, RunsTheFetchAndOpenScripts) {
    FakeApi api;
    Json byId = run(std::string("var a = API.messages.getById({\"mids\":\"10,11\", \"preview_length\":0}); ") +
                        "var b = API.getProfiles({\"fields\":\"" + kFields + "\", \"uids\":a@.uid}); " +
                        "var d = API.getServerTime(); return {\"messages\": a, \"users\": b, \"time\": d};",
                    api);
    EXPECT_EQ(api.calls[0].second["mids"], "10,11");
    EXPECT_EQ(byId["users"].size(), 2u);

    api.calls.clear();
    Json open = run(std::string("var a = API.messages.getHistory({\"count\":1, \"chat_id\":5}); ") +
                        "var b = API.messages.getChatUsers({\"chat_id\":5, \"fields\":\"" + kFields + "\"}); " +
                        "var c = API.messages.getById({\"mid\":a@.mid, \"preview_length\":0}); " +
                        "var d = API.getServerTime(); return {\"messages\": c, \"users\": b, \"time\": d};",
                    api);
    ASSERT_EQ(api.calls.size(), 4u);
    EXPECT_EQ(api.calls[2].second["mid"], Json::array({10, 11}));
    EXPECT_TRUE(open.contains("users"));
}

TEST(Script, EvaluatesOperatorsAndAccess) {
    FakeApi api;
    struct Case {
        const char* code;
        Json expected;
    } cases[] = {
        {"var g = 9; return {\"owner_id\": -g, \"n\": 2 - 5 + 1};", {{"owner_id", -9}, {"n", -2}}},
        {"var gi = API.groups.getById({\"gid\":9})[0]; return gi.city;", 2},
        {"return API.board.getTopics({\"gid\":9}).topics[0];", 7},
        {"var a = [1, {\"x\": [3]}]; return a[1].x[0];", 3},
        {"var a = [1, 2]; return [a[5], a.missing, a[\"1\"], a[-1]];", Json::array({nullptr, nullptr, 2, nullptr})},
        {"return 'it\\'s' + \" \\\"q\\\" \\u00e9\\n\";", "it's \"q\" é\n"},
        {"var x = 1; x = x + 1; if (x == 2) { return \"two\"; } else { return \"other\"; }", "two"},
        {"if (!null && (0 || \"\")) return 1; else if (1 != 2) return 2;", 2},
        {"// a comment\n/* and another */ return 1.5 + 1;", 2.5},
        {"var a = API.getServerTime();", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.code, api), c.expected) << c.code;
}

TEST(Script, RefusesMalformedScripts) {
    std::string deep(5000, '[');
    std::string chain = "var a = 1; return a";
    for (int i = 0; i < 5000; ++i) chain += ".f";
    const std::string cases[] = {
        "var = 1;", "return {\"a\" 1};", "return [1, 2;", "var a = \"unterminated;", "return 1 +;", "retur 1;",
        "var a = API.messages.getDialogs({\"offset\":0);", "return API();", "return API.getProfiles;",
        "var a = 1 return a;", "return 12abc;", "return \"\\x\";", "if (1) { return 1;", "return #;", "/* open",
        "return @.uid;", "var var = 1;", deep, chain, std::string("return 1;\0", 10),
    };
    for (const auto& code : cases) {
        std::string error;
        EXPECT_FALSE(Script::parse(code, error)) << code.substr(0, 60);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Script, StopsRunawayScripts) {
    FakeApi api;
    auto runError = [&](const std::string& code) -> std::string {
        std::string error;
        auto script = Script::parse(code, error);
        if (!script) return "parse: " + error;
        try {
            script->run([&](const std::string& m, const Json& a) { return api(m, a); });
        } catch (const ScriptError& e) {
            return e.what();
        }
        return {};
    };
    std::string calls;
    for (int i = 0; i < 30; ++i) calls += "API.getServerTime();";
    EXPECT_NE(runError(calls), "");
    std::string grow = "var s = \"xxxxxxxxxxxxxxxx\";";
    for (int i = 0; i < 40; ++i) grow += "s = s + s;";
    EXPECT_NE(runError(grow), "");
    EXPECT_NE(runError("return missing;"), "");
    EXPECT_NE(runError("return -\"abc\";"), "");
    EXPECT_NE(runError("return API.getProfiles(5);"), "");
}

}  // namespace
}  // namespace sim
