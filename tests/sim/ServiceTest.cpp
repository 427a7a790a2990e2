// The simulator over HTTP, as a client meets it: sign-in, signed calls, captcha, failures.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "tests/sim/SimTestSupport.h"

namespace {

using simtest::Json;
using simtest::Pairs;
using simtest::SimFixture;

int errorCode(const Json& answer) { return core::jsonInt(answer.value("error", Json::object()), "error_code"); }

TEST(Service, SignsInOverHttpsAndServesSignedCalls) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    EXPECT_EQ(f.uid, 1);
    EXPECT_EQ(f.accessToken.size(), 64u);

    Json time = f.call("getServerTime");
    EXPECT_TRUE(time["response"].is_number_integer()) << time.dump();

    Json me = f.call("users.get", {{"uids", "1,2"}, {"fields", "photo_rec,online,password,login"}});
    ASSERT_EQ(me["response"].size(), 2u);
    EXPECT_EQ(me["response"][0]["first_name"], "Максим");
    EXPECT_TRUE(me["response"][0].contains("photo_rec"));
    EXPECT_EQ(me["response"][0]["photo_rec"].get<std::string>().rfind(f.sim.baseUrl(), 0), 0u);
    EXPECT_FALSE(me["response"][0].contains("password"));
    EXPECT_FALSE(me["response"][0].contains("login"));
}

TEST(Service, RefusesUnsignedBadlySignedAndUnknownSessions) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    std::string good = f.signedBody("getServerTime", {});
    std::string tampered = f.signedBody("messages.send", {{"uid", "5"}, {"message", "hi"}});
    tampered.replace(tampered.find("hi"), 2, "yo");
    struct Case {
        std::string method, body;
        int code;
    } cases[] = {
        {"getServerTime", "", 5},
        {"getServerTime", "access_token=" + f.accessToken, 4},
        {"messages.send", tampered, 4},
        {"getCounters", good, 4},  // signed for another path
        {"getServerTime", "access_token=0123&sig=0123456789abcdef0123456789abcdef", 5},
        {"no.suchMethod", good, 3},
    };
    for (const auto& c : cases) {
        auto res = f.post("/method/" + c.method, c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        Json j = Json::parse(res->body);
        EXPECT_EQ(errorCode(j), c.code) << c.method << " " << c.body;
        EXPECT_TRUE(j["error"].contains("error_msg"));
    }
    EXPECT_TRUE(f.call("getServerTime").contains("response"));
    f.sim.control("revoke", {{"user_id", 1}});
    EXPECT_EQ(errorCode(f.call("getServerTime")), 5);
}

TEST(Service, TokenEndpointRefusals) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    auto refusal = [&](const Pairs& extra, const std::string& user, const std::string& password) {
        auto res = f.token(extra, user, password);
        EXPECT_TRUE(res);
        return res ? std::make_pair(res->status, Json::parse(res->body)) : std::make_pair(0, Json());
    };
    auto [status, body] = refusal({}, "demo@tamor.example", "wrong");
    EXPECT_EQ(status, 401);
    EXPECT_EQ(body["error"], "invalid_client");
    EXPECT_TRUE(body.contains("error_description"));
    std::tie(status, body) = refusal({{"client_secret", "nope"}}, "demo@tamor.example", "demo-pass-2024");
    EXPECT_EQ(body["error"], "invalid_client");
    std::tie(status, body) = refusal({{"grant_type", "client_credentials"}}, "demo@tamor.example", "demo-pass-2024");
    EXPECT_EQ(body["error"], "unsupported_grant_type");

    f.sim.control("fail", {{"kind", "validation"}, {"method", "token"}});
    std::tie(status, body) = refusal({}, "demo@tamor.example", "demo-pass-2024");
    EXPECT_EQ(body["error"], "need_validation");
    EXPECT_EQ(body["redirect_uri"].get<std::string>().rfind(f.sim.httpsBaseUrl() + "/validate", 0), 0u);

    f.sim.control("fail", {{"kind", "captcha"}, {"method", "token"}, {"key", "4711"}});
    std::tie(status, body) = refusal({}, "demo@tamor.example", "demo-pass-2024");
    ASSERT_EQ(body["error"], "need_captcha");
    std::string sid = body["captcha_sid"];
    EXPECT_EQ(body["captcha_img"], f.sim.baseUrl() + "/captcha/" + sid + ".png");
    auto token = f.token({{"captcha_sid", sid}, {"captcha_key", "4711"}});
    ASSERT_TRUE(token);
    EXPECT_EQ(token->status, 200);
    EXPECT_TRUE(Json::parse(token->body).contains("access_token"));
}

TEST(Service, CaptchaOnAMethodCall) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    f.sim.control("fail", {{"kind", "captcha"}, {"method", "messages.send"}, {"key", "2024"}});
    Pairs send = {{"uid", "5"}, {"message", "hello"}};
    Json first = f.call("messages.send", send);
    ASSERT_EQ(errorCode(first), 14) << first.dump();
    std::string sid = first["error"]["captcha_sid"];
    std::string img = first["error"]["captcha_img"];
    auto picture = f.http->Get(img.substr(f.sim.baseUrl().size()).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");

    Pairs wrong = send;
    wrong.insert(wrong.end(), {{"captcha_sid", sid}, {"captcha_key", "1111"}});
    Json again = f.call("messages.send", wrong);
    ASSERT_EQ(errorCode(again), 14);
    EXPECT_NE(again["error"]["captcha_sid"], sid);

    Pairs right = send;
    right.insert(right.end(), {{"captcha_sid", again["error"]["captcha_sid"]}, {"captcha_key", "2024"}});
    Json sent = f.call("messages.send", right);
    EXPECT_TRUE(sent["response"].is_number_integer()) << sent.dump();
}

TEST(Service, WireFailuresAndAuthErrors) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    f.sim.control("fail", {{"kind", "http"}, {"status", 503}});
    auto res = f.post("/method/getServerTime", f.signedBody("getServerTime", {}));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    EXPECT_FALSE(core::jsonParse(res->body));

    f.sim.control("fail", {{"kind", "http"}, {"status", 500}, {"json", true}});
    res = f.post("/method/getServerTime", f.signedBody("getServerTime", {}));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_EQ(errorCode(Json::parse(res->body)), 10);

    f.sim.control("fail", {{"kind", "drop"}, {"method", "getServerTime"}});
    EXPECT_TRUE(f.call("getServerTime").contains("transport_error"));

    f.sim.control("fail", {{"kind", "delay"}, {"seconds", 0.3}});
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(f.call("getServerTime").contains("response"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));

    f.sim.control("fail", {{"kind", "auth"}, {"count", 1}});
    EXPECT_EQ(errorCode(f.call("getServerTime")), 5);
    EXPECT_TRUE(f.call("getServerTime").contains("response"));

    Json refused = f.sim.control("fail", {{"kind", "explode"}});
    EXPECT_TRUE(refused.contains("error"));
}

TEST(Service, BadInputGetsAnErrorAndTheServerGoesOn) {
    sim::SimulatorOptions o = SimFixture::quiet();
    o.maxFormBytes = 4096;
    o.maxBodyBytes = 64 * 1024;
    SimFixture f(o);
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());

    auto expectError = [&](httplib::Result res, int code, const char* what) {
        ASSERT_TRUE(res) << what;
        auto j = core::jsonParse(res->body);
        ASSERT_TRUE(j) << what << ": " << res->body;
        EXPECT_EQ(errorCode(*j), code) << what;
        EXPECT_TRUE(f.call("getServerTime").contains("response")) << "after " << what;
    };
    expectError(f.post("/method/getServerTime", "access_token=%zz&sig=1"), 100, "malformed form");
    expectError(f.post("/method/getServerTime", "a=" + std::string(8000, 'x')), 100, "form over the method limit");
    expectError(f.post("/method/getServerTime", "a=" + std::string(100 * 1024, 'x')), 100, "body over the limit");
    expectError(f.http->Post("/upload/photo/00", "--zz\r\nbroken", "multipart/form-data; boundary=zz"), 100, "broken multipart");
    expectError(f.http->Get("/static/no/such/path"), 3, "unknown path");
    expectError(f.post("/method/execute", f.signedBody("execute", {{"code", "return {\"a\": ;"}})), 12, "malformed script");
    expectError(f.post("/method/messages.getHistory", f.signedBody("messages.getHistory", {{"uid", "abc"}})), 100, "bad number");
    expectError(f.post("/method/messages.getChat", f.signedBody("messages.getChat", {{"chat_id", "999"}})), 100, "unknown chat");
}

TEST(Service, UploadServersStoreFilesAndAnswerForTheSaveCall) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    std::string photoUrl = f.sim.withState([](sim::SimState& s) { return s.uploadUrl("photo", 1); });
    std::string videoUrl = f.sim.withState([](sim::SimState& s) { return s.uploadUrl("video", 1); });
    std::string path = photoUrl.substr(f.sim.baseUrl().size());

    httplib::MultipartFormDataItems photo = {{"photo", std::string("\x89PNG fake", 9), "a.png", "image/png"}};
    auto res = f.http->Post(path.c_str(), photo);
    ASSERT_TRUE(res);
    Json j = Json::parse(res->body);
    EXPECT_EQ(j["server"], 1);
    EXPECT_NE(j["photo"], "[]");
    EXPECT_EQ(j["hash"].get<std::string>().size(), 32u);
    EXPECT_EQ(f.sim.withState([](sim::SimState& s) { return s.uploads.size(); }), 1u);

    httplib::MultipartFormDataItems other = {{"file", "x", "a.txt", "text/plain"}};
    res = f.http->Post(path.c_str(), other);
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["photo"], "[]");

    httplib::MultipartFormDataItems video = {{"video_file", std::string(1000, 'v'), "v.mp4", "video/mp4"}};
    res = f.http->Post(videoUrl.substr(f.sim.baseUrl().size()).c_str(), video);
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["size"], 1000);

    res = f.http->Post("/upload/video/abcdef", video);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST(Service, ControlApiOverHttpAndTheReceivedLog) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    ASSERT_TRUE(f.signIn());
    f.call("messages.send", {{"uid", "5"}, {"message", "hi & bye"}});
    auto res = f.http->Post("/_sim/message", R"({"from": 5, "to": 1, "body": "ответ"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(Json::parse(res->body)["mid"].is_number_integer());
    res = f.http->Post("/_sim/message", R"({"from": 5, "to": 5, "body": "self"})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);

    res = f.http->Get("/_sim/received");
    ASSERT_TRUE(res);
    Json calls = Json::parse(res->body)["calls"];
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0]["kind"], "token");
    EXPECT_EQ(calls[0]["params"]["password"], "***");
    EXPECT_EQ(calls[1]["name"], "messages.send");
    EXPECT_EQ(calls[1]["params"]["message"], "hi & bye");
    EXPECT_EQ(calls[1]["params"]["sig"], "***");
    EXPECT_EQ(calls[1]["uid"], 1);
}

// Every kind of file the world names (pictures, tracks, movies, documents) is served: a few of
// each shape of address, and every document, whose kinds differ.
TEST(Service, ServesTheFilesItsWorldNames) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    std::ifstream in(std::string(TAMOR_RESOURCES_DIR) + "/sim/world.json");
    ASSERT_TRUE(in);
    const Json world = Json::parse(in);
    std::map<std::string, int> perShape;
    std::vector<std::string> paths;
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_structured()) {
            for (const auto& item : j) walk(item);
            return;
        }
        if (!j.is_string()) return;
        const std::string s = j.get<std::string>();
        if (s.rfind("{base}/static/", 0) != 0) return;
        const std::string path = s.substr(6);
        std::string shape;
        for (char c : path) shape += std::isdigit(static_cast<unsigned char>(c)) ? 'N' : c;
        const bool document = path.rfind("/static/doc/", 0) == 0;
        if (document || ++perShape[shape] <= 2) paths.push_back(path);
    };
    walk(world);
    ASSERT_GT(paths.size(), 10u);
    for (const auto& path : paths) {
        auto res = f.http->Get(path.c_str());
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_FALSE(res->body.empty()) << path;
        if (path.ends_with(".pdf")) {
            EXPECT_EQ(res->body.rfind("%PDF-", 0), 0u) << path;
        }
    }
    // A document the world does not have, or named with another kind, is not found.
    for (const char* path : {"/static/doc/1.pdf", "/static/doc/445001.txt"}) {
        auto res = f.http->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

// The service's web site: a page of the world by its path (and every page under a folder the
// world names), a readable page for any other path, and the service's own paths untouched.
TEST(Service, TheSiteServesItsPagesAndSaysWhenThereIsNone) {
    SimFixture f;
    ASSERT_TRUE(f.started) << f.startError;
    struct Case {
        const char* path;
        int status;
        const char* title;
    } cases[] = {
        {"/blog/why-sleep-matters", 200, "<title>Why sleep matters</title>"},
        {"/wiki/menu?v=2", 200, "<title>Weekly menu</title>"},
        {"/articles/529", 200, "<title>Article</title>"},
        {"/nobody.here", 404, "<title>Page not found</title>"},
        {"/<script>", 404, "<title>Page not found</title>"},
    };
    for (const auto& c : cases) {
        auto res = f.http->Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        EXPECT_NE(res->body.find(c.title), std::string::npos) << c.path << ": " << res->body;
        EXPECT_EQ(res->body.find("<script>"), std::string::npos) << "the path is written back as text";
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u) << c.path;
    }
}

}  // namespace
