#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "SDK/transport/TamorJSONRequestOperation.h"
#include "platform/core/RunLoop.h"
#include "platform/net/Url.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TestSupport.h"

TEST(JSONBody, CleanedToTheFirstZeroByteAndStrippedOfControlCharacters) {
    struct Case {
        std::string body;
        std::optional<core::Json> json;
    } cases[] = {
        {"{\"v\":\"x\ny\"}", core::Json{{"v", "xy"}}},
        {"{\"v\":\"x\\ny\"}", core::Json{{"v", "x\ny"}}},  // an escaped line break stays
        {std::string("{\"v\":1}\0garbage", 15), core::Json{{"v", 1}}},
        {"\t[1,\r\n2]", core::Json{1, 2}},
        {"{\"v\":\"a\xff" "b\",\"w\":2}", core::Json{{"v", "a\uFFFDb"}, {"w", 2}}},  // a stray byte is mended
        {"{\"v\":\"\\ud83d!\"}", core::Json{{"v", "\uFFFD!"}}},                    // half an emoji too
        {"prose, not JSON", std::nullopt},
        {"", std::nullopt},
        {"7", core::Json(7)},
    };
    for (const auto& c : cases) EXPECT_EQ(TamorJSONObjectFromBody(c.body), c.json) << c.body;
}

namespace {

struct JSONCase {
    const char* name;
    int status;
    const char* type;
    std::string body;
    bool success;
    int errorCode;
    std::optional<core::Json> json;
    bool prepareRuns;
};

}  // namespace

TEST(JSONRequestOperation, AnswersReachTheRightBlockWithTheRightJSON) {
    const JSONCase cases[] = {
        {"raw line feed", 200, "application/json", "{\"v\":\"x\ny\"}", true, 0, core::Json{{"v", "xy"}}, true},
        {"empty 200", 200, "application/json", "", true, 0, std::nullopt, true},
        {"html prose", 200, "text/html", "<p>Service is down</p>", true, 0, std::nullopt, true},
        {"text/plain with body", 200, "text/plain", "{\"v\":1}", false, -1016, core::Json{{"v", 1}}, false},
        {"text/plain empty", 200, "text/plain", "", true, 0, std::nullopt, true},
        {"500 with JSON", 500, "application/json", "{\"error\":{\"error_code\":10}}", false, -1011,
         core::Json{{"error", {{"error_code", 10}}}}, false},
    };
    testsupport::LoopbackServer server;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const JSONCase& c = cases[i];
        server.http.Get("/" + std::to_string(i), [&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.body = c.body;
            res.set_header("Content-Type", c.type);
        });
    }
    server.start();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const JSONCase& c = cases[i];
        SCOPED_TRACE(c.name);
        std::atomic<bool> prepared{false};
        std::atomic<bool> preparedOffMain{false};
        std::optional<bool> succeeded;
        std::optional<core::Json> json;
        int code = 0;
        auto op = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
            net::Request(server.url("/" + std::to_string(i))),
            [&](const TamorJSONRequestOperation::JSON&) {
                prepared = true;
                preparedOffMain = !core::RunLoop::isMainThread();
            },
            [&](const auto&, const auto&, const TamorJSONRequestOperation::JSON& j) {
                EXPECT_TRUE(core::RunLoop::isMainThread());
                succeeded = true;
                json = j;
            },
            [&](const auto&, const auto&, const net::Error& e, const TamorJSONRequestOperation::JSON& j) {
                EXPECT_TRUE(core::RunLoop::isMainThread());
                succeeded = false;
                code = e.code();
                json = j;
            });
        op->start();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return succeeded.has_value(); }, 10));
        EXPECT_EQ(*succeeded, c.success);
        EXPECT_EQ(code, c.errorCode);
        EXPECT_EQ(json, c.json);
        EXPECT_EQ(prepared.load(), c.prepareRuns);
        if (c.prepareRuns) {
            EXPECT_TRUE(preparedOffMain.load());
        }
        EXPECT_FALSE(op->JSONError());
    }
}

// An answer without a MIME type (here a local file of unknown kind) counts as
// "application/octet-stream", which JSON answers accept.
TEST(JSONRequestOperation, AnswerWithoutMIMETypeIsJudgedAsOctetStream) {
    testsupport::TempDir dir;
    auto path = dir.path() / "answer.qqq";
    std::ofstream(path) << "[1]";
    std::optional<TamorJSONRequestOperation::JSON> result;
    auto op = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
        net::Request(net::url::fileURLWithPath(path.string())), nullptr,
        [&](const auto&, const auto& response, const TamorJSONRequestOperation::JSON& json) {
            EXPECT_EQ(response->mimeType, "");
            result = json;
        },
        [&](const auto&, const auto&, const net::Error& e, const auto&) { ADD_FAILURE() << e.description(); });
    op->start();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return result.has_value(); }, 10));
    EXPECT_EQ(*result, core::Json{1});
}
