#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/MethodForms.h"
#include "SDK/methods/NewsfeedMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/Md5.h"
#include "platform/core/RunLoop.h"
#include "platform/net/Connection.h"
#include "sim/Simulator.h"
#include "tests/platform/core/LogCapture.h"
#include "tests/support/TestSupport.h"

using core::Json;

namespace {

TAMOR_PLAIN_LIST_RESPONSE(test_users_get_res, TamorUser, users)
TAMOR_REQUEST(test_users_get_req, "users.get", test_users_get_res, uids, fields)

// Records what the client asks of the layers above it.
struct RecordingServices : TamorAPIServices {
    std::vector<std::string> calls;
    std::string captchaUrl;
    CaptchaViewDelegate* captchaDelegate = nullptr;
    bool loading = true;
    void stopAudioPlayer() override { calls.push_back("stopAudioPlayer"); }
    void showCaptchaWithImageURL(const std::string& url, CaptchaViewDelegate* d) override {
        calls.push_back("showCaptcha");
        captchaUrl = url;
        captchaDelegate = d;
    }
    bool loadingIsShowed() override { return loading; }
    void showLoading() override {
        calls.push_back("showLoading");
        loading = true;
    }
    void hideLoading() override {
        calls.push_back("hideLoading");
        loading = false;
    }
    void showLoginScreen() override { calls.push_back("showLoginScreen"); }
    void discardRoots() override { calls.push_back("discardRoots"); }
};

class APIControllerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim_ = new sim::Simulator();
        std::string error;
        ASSERT_TRUE(sim_->start(error)) << error;
        net::Connection::setCAFile(sim_->caPath());
    }
    static void TearDownTestSuite() {
        delete sim_;
        sim_ = nullptr;
    }

    void SetUp() override {
        api_ = std::make_shared<TamorAPIController>();
        core::Error error;
        auto config = TamorServiceConfig::forService(sim_->baseUrl(), error);
        ASSERT_TRUE(config) << error.description();
        api_->configure(*config);
        services_ = std::make_shared<RecordingServices>();
        api_->setServices(services_);
        sim_->control("clear");
    }

    // Signs the demo member in through the token endpoint, as the login action does.
    void signIn() {
        auto login = std::make_shared<auth_login_req>();
        login->username = "demo@tamor.example";
        login->password = "demo-pass-2024";
        login->client_id = api_->config().phone_client_id;
        login->client_secret = api_->config().phone_client_secret;
        bool done = false;
        login->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = true; });
        api_->sendRequestViaHTTPS(login, true);
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return done; }, 10));
        auto res = login->responseAs<auth_login_res>();
        ASSERT_TRUE(res && res->isSuccess()) << res->error_msg.toString();
        api_->setSession(res->access_token.toString(), res->secret.toString(), res->user_id.json());
    }

    // Sends users.get and runs the loop until a block ran or the time is up.
    std::shared_ptr<test_users_get_req> callUsersGet(const std::string& guid = {}, double wait = 10) {
        auto req = std::make_shared<test_users_get_req>();
        req->uids = "2";
        finished_ = failed_ = 0;
        req->setDidFinishBlock([this](const std::shared_ptr<TamorRequest>&) { ++finished_; });
        req->setDidFailedBlock([this](const std::shared_ptr<TamorRequest>&, const core::Error&) { ++failed_; });
        if (!guid.empty()) api_->bindRequestToGuid(req, guid);
        api_->sendRequest(req);
        core::RunLoop::main().runUntil([&] { return finished_ + failed_ > 0; }, wait);
        return req;
    }

    int receivedCalls(const std::string& method) {
        int n = 0;
        Json received = sim_->control("received");
        for (const auto& c : received["calls"])
            if (c["name"] == method) ++n;
        return n;
    }

    static sim::Simulator* sim_;
    std::shared_ptr<TamorAPIController> api_;
    std::shared_ptr<RecordingServices> services_;
    int finished_ = 0, failed_ = 0;
};
sim::Simulator* APIControllerTest::sim_ = nullptr;

}  // namespace

TEST(APISignature, BodiesAndSignaturesAsTheServiceRecomputesThem) {
    TamorAPIController api;
    test_users_get_req req;
    EXPECT_EQ(api.bodyForRequest(req), "");  // signed out: no token, no signature
    api.setSession("tok", "", 1);
    req.uids = "1,2";
    EXPECT_EQ(api.bodyForRequest(req), "uids=1,2");  // a token without a secret signs nothing

    api.setSession("tok", "sec", 1);
    test_users_get_req empty;
    EXPECT_EQ(api.bodyForRequest(empty),
              "access_token=tok&sig=" + core::md5Hex("/method/users.get?access_token=toksec"));

    struct Case {
        const char* value;
        const char* escaped;
    };
    const Case cases[] = {
        {"a b&c", "a%20b%26c"},
        {"Привет", "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
        {"x=1+2", "x%3D1%2B2"},
    };
    for (const auto& c : cases) {
        test_users_get_req r;
        r.fields = c.value;
        std::string body = api.bodyForRequest(r);
        std::string q2 = std::string("fields=") + c.escaped + "&access_token=tok";
        EXPECT_EQ(body, q2 + "&sig=" + core::md5Hex(std::string("/method/users.get?fields=") + c.value +
                                                     "&access_token=toksec"));
    }
}

TEST_F(APIControllerTest, SignedCallSucceedsAndATamperedSecretIsRefused) {
    signIn();
    auto req = callUsersGet();
    ASSERT_EQ(finished_, 1);
    auto res = req->responseAs<test_users_get_res>();
    ASSERT_TRUE(res && res->isSuccess());
    ASSERT_TRUE(res->users && res->users->size() == 1);

    api_->secret = "not-the-secret";
    req = callUsersGet();
    ASSERT_EQ(finished_, 1);
    EXPECT_EQ(req->response->errorCode(), 4);
    EXPECT_EQ(failed_, 0);
}

TEST_F(APIControllerTest, CaptchaShowsThePanelAndTheAnsweredResendSucceeds) {
    signIn();
    sim_->control("fail", {{"kind", "captcha"}, {"method", "users.get"}, {"key", "4321"}});
    auto req = callUsersGet({}, 1);
    EXPECT_EQ(finished_, 0);  // no block runs until the resend's own answer
    ASSERT_EQ(services_->calls, (std::vector<std::string>{"showCaptcha", "hideLoading"}));
    EXPECT_NE(services_->captchaUrl.find("/captcha/"), std::string::npos);
    ASSERT_EQ(services_->captchaDelegate, api_.get());
    services_->captchaDelegate->captchaDoneWithText("4321");
    EXPECT_EQ(services_->calls.back(), "showLoading");
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return finished_ == 1; }, 10));
    EXPECT_TRUE(req->response->isSuccess());
    EXPECT_EQ(*req->captcha_key, "4321");
}

TEST_F(APIControllerTest, AuthorisationErrorSignsOutInOrder) {
    signIn();
    auto& store = core::CredentialStore::standard();
    ASSERT_FALSE(store.set("access_token", api_->access_token));
    ASSERT_FALSE(store.set("secret", api_->secret));
    ASSERT_FALSE(store.set("user_id", "1"));
    sim_->control("fail", {{"kind", "auth"}, {"method", "users.get"}});
    callUsersGet({}, 1);
    EXPECT_EQ(finished_ + failed_, 0);
    EXPECT_EQ(services_->calls,
              (std::vector<std::string>{"stopAudioPlayer", "showLoginScreen", "discardRoots"}));
    EXPECT_TRUE(api_->access_token.empty());
    EXPECT_TRUE(api_->secret.empty());
    EXPECT_EQ(api_->user_id, 0);
    EXPECT_FALSE(store.get("access_token"));
    EXPECT_FALSE(store.get("secret"));
    EXPECT_FALSE(store.get("user_id"));
}

// A refusal that arrives after the member signed in (again) was meant for the session the call
// went with, or for none when it went while signed out: its caller hears it, and the new session
// stays.
TEST_F(APIControllerTest, ALateRefusalOfACallSentBeforeTheSessionKeepsTheSession) {
    for (bool sentWithEarlierSession : {true, false}) {
        SCOPED_TRACE(sentWithEarlierSession ? "sent by an earlier session" : "sent while signed out");
        services_->calls.clear();
        if (sentWithEarlierSession) {
            signIn();
            sim_->control("fail", {{"kind", "auth"}, {"method", "users.get"}});
        } else {
            api_->setSession("", "", Json(0));  // the service refuses a call without a token
        }
        auto req = std::make_shared<test_users_get_req>();
        req->uids = "2";
        int answered = 0;
        req->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { ++answered; });
        req->setDidFailedBlock([&](const std::shared_ptr<TamorRequest>&, const core::Error&) { ++answered; });
        api_->sendRequest(req);
        api_->setSession("a-later-token", "a-later-secret", Json(1));
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return answered > 0; }, 10));
        EXPECT_EQ(answered, 1);
        EXPECT_EQ(req->response->errorCode(), 5);
        EXPECT_TRUE(services_->calls.empty());
        EXPECT_EQ(api_->access_token, "a-later-token");
    }
}

TEST_F(APIControllerTest, DroppedConnectionsAreResentUntilOneSucceeds) {
    signIn();
    sim_->control("fail", {{"kind", "drop"}, {"method", "users.get"}, {"count", 3}});
    auto req = callUsersGet();
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(failed_, 0);
    EXPECT_TRUE(req->response->isSuccess());
    EXPECT_EQ(req->repeatCount, 7);
    EXPECT_EQ(receivedCalls("users.get"), 4);
}

TEST_F(APIControllerTest, AllRetriesFailingEndsInTheFailedBlock) {
    signIn();
    sim_->control("fail", {{"kind", "drop"}, {"method", "users.get"}, {"count", 11}});
    callUsersGet({}, 20);
    EXPECT_EQ(finished_, 0);
    EXPECT_EQ(failed_, 1);
    EXPECT_EQ(receivedCalls("users.get"), 11);
    EXPECT_TRUE(api_->allRequests.empty());
}

TEST_F(APIControllerTest, CancellingAGuidStopsEveryReplyToIt) {
    signIn();
    sim_->control("fail", {{"kind", "delay"}, {"method", "users.get"}, {"seconds", 0.5}, {"count", 2}});
    auto a = std::make_shared<test_users_get_req>();
    auto b = std::make_shared<test_users_get_req>();
    int ran = 0;
    for (auto& r : {a, b}) {
        r->setProcessingBlock([&](const std::shared_ptr<TamorRequest>&) { ++ran; });
        r->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { ++ran; });
        r->setDidFailedBlock([&](const std::shared_ptr<TamorRequest>&, const core::Error&) { ++ran; });
        api_->bindRequestToGuid(r, "SCREEN");
        api_->sendRequest(r);
    }
    api_->cancelRequestsForGuid("SCREEN");
    EXPECT_TRUE(api_->requestDictionary.empty());
    EXPECT_TRUE(api_->allRequests.empty());
    core::RunLoop::main().runUntil([] { return false; }, 1.2);
    EXPECT_EQ(ran, 0);
}

TEST_F(APIControllerTest, HostileAnswersEndInAnAnswerNeverACrashOrAStall) {
    signIn();
    struct Case {
        const char* name;
        Json hostile;
        bool usable;  // the call still ends with the member it asked for
    } cases[] = {
        {"objects 100,000 deep", {{"nest", 100000}, {"nest_kind", "object"}}, false},
        {"arrays 1,000,000 deep", {{"nest", 1000000}}, false},
        {"a 16 MB answer", {{"size", 16 << 20}}, false},
        {"a reset, then the resend", {{"reset", true}}, true},
        {"a second of silence, then a close", {{"silence", 1}}, true},
        {"a trickled answer", {{"trickle", 1}, {"body", R"({"response":[{"uid":2,"first_name":"T"}]})"}}, true},
        {"a 500 of prose", {{"status", 500}, {"body", "<h1>down</h1>"}, {"content_type", "text/html"}}, true},
        {"wrong types and nulls", {{"body", R"({"response":[null,7,"x",{"uid":"2","first_name":[]}]})"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json rule = c.hostile;
        rule["method"] = "users.get";
        ASSERT_FALSE(sim_->control("hostile", rule).contains("error"));
        auto req = callUsersGet({}, 60);
        ASSERT_EQ(finished_ + failed_, 1);
        auto res = req->responseAs<test_users_get_res>();
        const bool gotMember = res && res->users && !res->users->empty() && res->users->back()->uid.toInt64() == 2;
        EXPECT_EQ(gotMember, c.usable);
    }
    // The client is still whole: the next call is answered as usual.
    callUsersGet();
    EXPECT_EQ(finished_, 1);
}

TEST_F(APIControllerTest, ABrokenCharacterIsMendedAndTheRestOfTheAnswerKept) {
    signIn();
    sim_->control("hostile", {{"method", "users.get"},
                              {"body", "{\"response\":[{\"uid\":2,\"first_name\":\"Half \\ud83d\",\"last_name\":\"B\xff\"}]}"}});
    auto req = callUsersGet();
    ASSERT_EQ(finished_, 1);
    auto res = req->responseAs<test_users_get_res>();
    ASSERT_TRUE(res && res->users && res->users->size() == 1);
    EXPECT_EQ(res->users->at(0)->first_name.toString(), "Half \uFFFD");
    EXPECT_EQ(res->users->at(0)->last_name.toString(), "B\uFFFD");
}

TEST(ServiceConfig, ATokenEndpointOverPlainHttpIsRefusedAndNoHostHasAPublicDefault) {
    testsupport::TempDir dir;
    auto write = [&](const std::string& tokenAddress) {
        const auto path = (dir.path() / "service.json").string();
        std::ofstream(path) << Json{{"api_http", "http://api.example"},
                                    {"api_https", "https://api.example"},
                                    {"token_https", tokenAddress},
                                    {"phone_client_id", "1"},
                                    {"phone_client_secret", "s"},
                                    {"tablet_client_id", "2"},
                                    {"tablet_client_secret", "t"}}
                                   .dump();
        return path;
    };
    core::Error error;
    auto good = TamorServiceConfig::fromFile(write("https://oauth.example:443"), error);
    ASSERT_TRUE(good);
    // Hosts the config leaves out have no public stand-in: a place's map, the web site.
    EXPECT_EQ(good->static_map_host + good->web_host + good->old_web_host, "");
    for (const char* address : {"http://oauth.example", "HTTP://oauth.example", "oauth.example", "ftp://x"}) {
        EXPECT_FALSE(TamorServiceConfig::fromFile(write(address), error)) << address;
        EXPECT_NE(error.description().find("token_https must be an https:// address"), std::string::npos);
    }
}

TEST_F(APIControllerTest, AnAnswerListingFarMoreThanAskedIsReadOnlyToTheBound) {
    signIn();
    std::string body = R"({"response":[)";
    for (int i = 1; i <= 200000; ++i) body += (i > 1 ? ",{\"uid\":" : "{\"uid\":") + std::to_string(i) + "}";
    body += "]}";
    sim_->control("hostile", {{"method", "users.get"}, {"body", body}});
    LogCapture log;
    auto req = callUsersGet({}, 30);
    ASSERT_EQ(finished_, 1);
    auto res = req->responseAs<test_users_get_res>();
    ASSERT_TRUE(res && res->users);
    EXPECT_EQ(res->users->size(), TamorResponse::kMaxListItems);
    bool said = false;
    for (const auto& line : log.taken()) said = said || line.find("listed 200000 items") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(APIControllerTest, UnbrokenNewsTextsCostTheProcessingQueueNoMoreThanOrdinaryText) {
    signIn();
    // Base64 may break after its "+" and "/": laid out as any long text is, it gives the cost
    // per kilobyte of ordinary text of each size. A text without a break opportunity is laid
    // out whole too, broken where it meets the edge, and costs no more (one word's cost growing
    // with its square would cost a 1 MB text minutes).
    const struct {
        const char* kind;
        std::int64_t bytes;
        int posts;
        bool unbroken;
    } cases[] = {
        {"base64", 16 << 10, 20, false}, {"letter", 16 << 10, 20, true}, {"link", 16 << 10, 20, true},
        {"base64", 64 << 10, 20, false}, {"letter", 64 << 10, 20, true}, {"link", 64 << 10, 20, true},
        {"letter", 1 << 20, 2, true},   {"link", 1 << 20, 2, true},
    };
    double ordinaryPerKB = 0;  // of the last base64 size
    for (const auto& c : cases) {
        const std::string name = std::string(c.kind) + " " + std::to_string(c.bytes >> 10) + " KB";
        sim_->control("hostile", {{"method", "newsfeed.get"}, {"unbroken", c.bytes}, {"unbroken_kind", c.kind}});
        auto req = std::make_shared<newsfeed_get_req>();
        req->count = c.posts;
        bool done = false;
        req->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = true; });
        const auto start = std::chrono::steady_clock::now();
        api_->sendRequest(req);
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return done; }, 120)) << name;
        // Parsed and laid out, and nothing of it left on the queue.
        TamorJSONRequestOperation::processingQueue().drain();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        auto answer = req->responseAs<newsfeed_get_res>();
        ASSERT_TRUE(answer && answer->items) << name;
        // The feed mixes a friend's added photos in among the posts by date: those items carry
        // no text, and every post item must carry the whole unbroken text.
        std::size_t posts = 0, postItems = 0;
        for (const auto& item : *answer->items) {
            if (item && item->type.toString() == "post") ++postItems;
            if (!item || !item->post_object || item->post_object->text.toString().size() != static_cast<std::size_t>(c.bytes))
                continue;
            ++posts;
            // The feed shows a few lines of it, cut, and the post's own screen a tall text.
            const auto& post = *item->post_object;
            EXPECT_GT(post.sizeText.portraitSizeTruncated.height, 0) << name;
            EXPECT_LT(post.sizeText.portraitSizeTruncated.height, 200) << name;
            EXPECT_GT(post.heightPortraitView, 300) << name;
        }
        EXPECT_EQ(answer->items->size(), static_cast<std::size_t>(c.posts)) << name;
        EXPECT_EQ(posts, postItems) << name;
        EXPECT_GE(posts + 1, static_cast<std::size_t>(c.posts)) << name;
        std::printf("%zu posts of %s unbroken text: answered and processed in %.2f s\n", posts, name.c_str(), seconds);
        const double perKB = seconds / static_cast<double>(std::max<std::size_t>(posts, 1) * static_cast<std::size_t>(c.bytes >> 10));
        if (!c.unbroken) ordinaryPerKB = perKB;
        else EXPECT_LT(perKB, 2.5 * ordinaryPerKB + 0.5 / static_cast<double>(c.posts * (c.bytes >> 10))) << name;
    }
}
