#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "tests/platform/net/LoopbackServer.h"

using namespace std::chrono_literals;

namespace {

bool waitOnMain(const std::function<bool()>& pred, double seconds = 10) { return core::RunLoop::main().runUntil(pred, seconds); }
// Lets queued main-queue work run for a moment (to show that something does NOT happen).
void settleMain() {
    core::RunLoop::main().runUntil([] { return false; }, 0.15);
}

// Records state notices and the start/finish notifications of one operation, in order.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> lines;
    explicit Journal(TamorHTTPRequestOperation& op) : op_(op) {
        op.addObserver([this](net::Operation&, const std::string& key, bool prior) {
            if (key == "outputStream") return;
            add((prior ? "will " : "did ") + key);
        });
        auto& center = core::NotificationCenter::defaultCenter();
        center.addObserver(this, TamorNetworkingOperationDidStartNotification, [this](const core::Notification&) { add("START"); }, &op);
        center.addObserver(this, TamorNetworkingOperationDidFinishNotification, [this](const core::Notification&) { add("FINISH"); }, &op);
    }
    ~Journal() { core::NotificationCenter::defaultCenter().removeObserver(this); }
    void add(std::string s) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(s));
    }
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return lines;
    }

private:
    TamorHTTPRequestOperation& op_;
};

const std::vector<std::string> kStartLines{"will isExecuting", "will isReady", "did isReady", "did isExecuting", "START"};
const std::vector<std::string> kFinishLines{"will isFinished", "will isExecuting", "did isExecuting", "did isFinished", "FINISH"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Outcome {
    int successes = 0;
    int failures = 0;
    std::string data;
    std::optional<net::Error> error;
};

void install(const TamorHTTPRequestOperation::Ptr& op, Outcome& out) {
    op->setCompletionBlockWithSuccessFailure(
        [&out](const TamorHTTPRequestOperation::Ptr&, const std::string& data) {
            EXPECT_TRUE(core::RunLoop::isMainThread());
            ++out.successes;
            out.data = data;
        },
        [&out](const TamorHTTPRequestOperation::Ptr&, const net::Error& e) {
            EXPECT_TRUE(core::RunLoop::isMainThread());
            ++out.failures;
            out.error = e;
        });
}

class HTTPRequestOperation : public ::testing::Test {
protected:
    void SetUp() override {
        server.http.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server.http.Get("/json", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
        server.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"no such thing\"}", "application/json");
        });
        server.http.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            reached = true;
            while (!release) std::this_thread::sleep_for(5ms);
            res.set_content("late", "text/plain");
        });
        server.start();
    }
    void TearDown() override { release = true; }

    testsupport::LoopbackServer server;
    std::atomic<bool> release{false};
    std::atomic<bool> reached{false};
};

}  // namespace

TEST_F(HTTPRequestOperation, StatesAndNotificationsComeInOrderAndSuccessRunsOnMain) {
    auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/ok")));
    Journal journal(*op);
    Outcome out;
    install(op, out);
    EXPECT_TRUE(op->isReady());
    op->start();
    op->start();  // a second start while executing does nothing
    ASSERT_TRUE(waitOnMain([&] { return out.successes == 1; }));
    op->start();  // nor after the end
    EXPECT_EQ(journal.snapshot(), concat(kStartLines, kFinishLines));
    EXPECT_EQ(out.data, "hello");
    EXPECT_EQ(*op->responseData(), "hello");
    EXPECT_EQ(op->responseString(), "hello");
    EXPECT_EQ(op->totalBytesRead(), 5);
    EXPECT_EQ(op->response()->statusCode, 200);

    op->cancel();  // cancelling a finished operation changes nothing
    EXPECT_FALSE(op->isCancelled());
    EXPECT_EQ(op->state(), TamorHTTPRequestOperation::Finished);
    EXPECT_FALSE(op->error());
}

TEST_F(HTTPRequestOperation, CancelledBeforeStartRunsThroughAndCallsNoBlock) {
    auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/ok")));
    Journal journal(*op);
    Outcome out;
    install(op, out);
    op->cancel();
    op->start();
    ASSERT_TRUE(waitOnMain([&] { return op->isFinished(); }));
    settleMain();
    EXPECT_EQ(journal.snapshot(), concat(concat({"will isCancelled", "did isCancelled"}, kStartLines), kFinishLines));
    EXPECT_EQ(out.successes + out.failures, 0);
    EXPECT_FALSE(op->error());  // no connection was ever made
}

TEST_F(HTTPRequestOperation, CancelDuringTheExchangeGivesMinus999AndNoBlock) {
    auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/hang?token=secret")));
    Outcome out;
    install(op, out);
    op->start();
    while (!reached) std::this_thread::sleep_for(1ms);
    op->cancel();
    ASSERT_TRUE(waitOnMain([&] { return op->isFinished(); }));
    settleMain();
    EXPECT_EQ(out.successes + out.failures, 0);
    ASSERT_TRUE(op->error());
    EXPECT_EQ(op->error()->code(), net::urlerr::Cancelled);
    EXPECT_EQ(op->error()->domain(), net::kURLErrorDomain);
    EXPECT_EQ(op->error()->userInfoString(net::kFailingURLErrorKey), server.url("/hang"));
}

TEST_F(HTTPRequestOperation, NoActivityNotificationsWhenSwitchedOff) {
    auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/ok")));
    op->setPostActivityNotifications(false);
    Journal journal(*op);
    op->start();
    ASSERT_TRUE(waitOnMain([&] { return op->isFinished(); }));
    for (const auto& line : journal.snapshot()) EXPECT_TRUE(line != "START" && line != "FINISH") << line;
}

TEST_F(HTTPRequestOperation, UnacceptableStatusFailsWithMinus1011AndKeepsTheBody) {
    auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/missing?access_token=T")));
    Outcome out;
    install(op, out);
    op->start();
    ASSERT_TRUE(waitOnMain([&] { return out.failures == 1; }));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->domain(), "com.tamor.networking.error");
    EXPECT_EQ(out.error->code(), -1011);
    EXPECT_EQ(out.error->localizedDescription(), "Expected status code in (200-299), got 404");
    EXPECT_EQ(out.error->userInfoString(net::kLocalizedRecoverySuggestionErrorKey), "{\"error\":\"no such thing\"}");
    EXPECT_EQ(out.error->userInfo().dump().find("access_token"), std::string::npos);
    EXPECT_EQ(*op->responseData(), "{\"error\":\"no such thing\"}");
}

TEST_F(HTTPRequestOperation, ConnectionFailurePassesThePlatformErrorThrough) {
    auto op = TamorHTTPRequestOperation::initWithRequest(net::Request("http://127.0.0.1:1/"));
    Outcome out;
    install(op, out);
    op->start();
    ASSERT_TRUE(waitOnMain([&] { return out.failures == 1; }));
    EXPECT_EQ(out.error->domain(), net::kURLErrorDomain);
    EXPECT_EQ(out.error->code(), net::urlerr::CannotConnectToHost);
}

namespace {
// A sink that takes at most a few bytes per write, or fails outright.
struct StingySink : net::OutputStream {
    bool broken;
    std::string data;
    explicit StingySink(bool b) : broken(b) {}
    void open() override {}
    void close() override {}
    long write(const std::uint8_t* d, std::size_t n) override {
        if (broken) return -1;
        n = std::min<std::size_t>(n, 3);
        data.append(reinterpret_cast<const char*>(d), n);
        return static_cast<long>(n);
    }
    bool hasSpaceAvailable() const override { return !broken; }
    net::StreamStatus streamStatus() const override { return net::StreamStatus::Open; }
    std::optional<std::uint64_t> fileCurrentOffset() const override { return data.size(); }
    bool setFileCurrentOffset(std::uint64_t) override { return true; }
};
}  // namespace

TEST_F(HTTPRequestOperation, SinkTakingPartOfAChunkGetsTheRestAndABrokenSinkFailsTheOperation) {
    for (bool broken : {false, true}) {
        auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/ok")));
        auto sink = std::make_shared<StingySink>(broken);
        op->setOutputStream(sink);
        Outcome out;
        install(op, out);
        op->start();
        ASSERT_TRUE(waitOnMain([&] { return out.successes + out.failures == 1; })) << broken;
        if (broken) {
            EXPECT_EQ(out.failures, 1);
            EXPECT_EQ(out.error->code(), net::urlerr::CannotWriteToFile);
        } else {
            EXPECT_EQ(out.successes, 1);
            EXPECT_EQ(sink->data, "hello");
        }
    }
}

TEST_F(HTTPRequestOperation, CancelAfterTheBlockWasQueuedToMainStillSuppressesIt) {
    std::atomic<bool> prepared{false};
    int successes = 0;
    auto op = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
        net::Request(server.url("/json")), [&](const auto&) { prepared = true; },
        [&](const auto&, const auto&, const auto&) { ++successes; }, nullptr);
    op->start();
    while (!prepared) std::this_thread::sleep_for(1ms);
    TamorJSONRequestOperation::processingQueue().drain();  // the success block is on the main queue now
    op->cancel();
    settleMain();
    EXPECT_EQ(successes, 0);
}

TEST(HTTPRequestOperationClass, ContentTypeRuleOfCanProcessRequest) {
    net::Request request("http://h/x");
    EXPECT_TRUE(TamorHTTPRequestOperation::canProcessRequest(request));
    EXPECT_FALSE(TamorJSONRequestOperation::canProcessRequest(request));
    request.setValueForHTTPHeaderField("text/xml;q=0.9,\r\n application/json ; q=1", "Accept");
    EXPECT_TRUE(TamorJSONRequestOperation::canProcessRequest(request));
    EXPECT_TRUE(TamorJSONRequestOperation::canProcessRequest(net::Request("http://h/a.json")));
}
