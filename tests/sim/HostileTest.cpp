// The control API's hostile mode: the next answers of a method, the token endpoint or the long
// poll replaced by a chosen body, deep nesting, a generated size, a reset, a trickle, silence or
// a status; and the drawn static map tile.
#include <gtest/gtest.h>

#include <chrono>

#include "sim/HostileAnswer.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::Json;

TEST(HostileAnswer, GeneratedBodiesAreWhatTheyClaimPieceByPiece) {
    std::string error;
    auto nested = sim::HostileAnswer::fromJson({{"nest", 3}, {"nest_kind", "object"}}, error);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->piece(0, 1000), R"({"response":{"a":{"a":{"a":1}}}})");
    auto arrays = sim::HostileAnswer::fromJson({{"nest", 4}}, error);
    EXPECT_EQ(arrays->piece(0, 1000), R"({"response":[[[[]]]]})");
    // Read in small pieces, the text is the same as read whole.
    std::string joined;
    for (std::int64_t at = 0; at < nested->length(); at += 3) joined += nested->piece(at, 3);
    EXPECT_EQ(joined, nested->piece(0, 1000));
    auto sized = sim::HostileAnswer::fromJson({{"size", 50 << 20}}, error);
    EXPECT_EQ(sized->length(), 50 << 20);
    EXPECT_EQ(sized->piece(0, 24), R"({"response":{"text":"xxx)");
    EXPECT_EQ(sized->piece(sized->length() - 5, 100), R"(xx"}})");
    EXPECT_FALSE(sim::HostileAnswer::fromJson({{"status", 42}}, error));
    EXPECT_FALSE(sim::HostileAnswer::fromJson({{"silence", 600}}, error));
}

TEST(Hostile, MethodAnswersAreReplacedAsAskedThenServedAsUsual) {
    simtest::SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    auto raw = [&](const Json& rule) {
        Json r = rule;
        r["method"] = "users.get";
        EXPECT_FALSE(f.sim.control("hostile", r).contains("error")) << rule.dump();
        return f.post("/method/users.get", f.signedBody("users.get", {{"uids", "2"}}));
    };
    auto res = raw({{"body", "{\"response\":\"\\ud83d\"}"}, {"status", 502}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 502);
    EXPECT_EQ(res->body, "{\"response\":\"\\ud83d\"}");

    res = raw({{"nest", 100000}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body.size(), 100000u * 2 + 13);

    EXPECT_FALSE(raw({{"reset", true}}));

    auto started = std::chrono::steady_clock::now();
    res = raw({{"trickle", 0.5}, {"body", R"({"response":[]})"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, R"({"response":[]})");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));

    started = std::chrono::steady_clock::now();
    EXPECT_FALSE(raw({{"silence", 0.5}}));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(450));

    // Used up: the next call is answered by the service again.
    EXPECT_TRUE(f.call("users.get", {{"uids", "2"}}).contains("response"));
}

TEST(Hostile, TheLongPollAndTheTokenEndpointCanBeHostileToo) {
    simtest::SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    Json server = f.call("messages.getLongPollServer")["response"];
    f.sim.control("hostile", {{"method", "longpoll"}, {"body", "{\"failed\":"}, {"count", 2}});
    const std::string address = core::jsonString(server, "server");
    const std::string path = address.substr(address.find("/im/")) + "?act=a_check&key=" + core::jsonString(server, "key") +
                             "&ts=" + std::to_string(core::jsonInt64(server, "ts")) + "&wait=0";
    for (int i = 0; i < 2; ++i) {
        auto res = f.http->Get(path.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, "{\"failed\":");
    }
    auto res = f.http->Get(path.c_str());
    ASSERT_TRUE(res);
    EXPECT_TRUE(core::jsonParse(res->body)->contains("updates")) << res->body;

    f.sim.control("hostile", {{"method", "token"}, {"status", 401}, {"body", R"({"error":"x\u001b[2J"})"}});
    auto token = f.token({});
    ASSERT_TRUE(token);
    EXPECT_EQ(token->status, 401);
    EXPECT_EQ(token->body, R"({"error":"x\u001b[2J"})");
}

TEST(Hostile, TheStaticMapServiceDrawsATileOfTheSizeAsked) {
    simtest::SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    auto res = f.http->Get("/maps/api/staticmap?center=55.75,37.62&zoom=15&size=100x50&maptype=roadmap&scale=2");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
    ASSERT_GT(res->body.size(), 24u);
    auto be32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(res->body.data() + at);
        return (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    };
    EXPECT_EQ(be32(16), 200);  // the IHDR's width and height
    EXPECT_EQ(be32(20), 100);
}

}  // namespace
