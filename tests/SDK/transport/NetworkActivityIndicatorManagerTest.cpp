#include <gtest/gtest.h>

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "SDK/transport/TamorNetworkActivityIndicatorManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/net/ActivityIndicator.h"
#include "tests/platform/net/LoopbackServer.h"

namespace {

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override {
        core::RunLoop::main().setManualClock(true);
        net::setNetworkActivityIndicatorVisible(false);
    }
    void TearDown() override { core::RunLoop::main().setManualClock(false); }
    static void advance(double s) { core::RunLoop::main().advance(s); }
    static void post(const char* name) { core::NotificationCenter::defaultCenter().post(name); }
};

}  // namespace

TEST_F(ManualClock, IndicatorGoesOffOnlyAHairAfterTheLastOperationEnds) {
    TamorNetworkActivityIndicatorManager manager;
    manager.setEnabled(true);
    for (int i = 0; i < 3; ++i) post(TamorNetworkingOperationDidStartNotification);
    advance(0);
    EXPECT_TRUE(net::isNetworkActivityIndicatorVisible());
    post(TamorNetworkingOperationDidFinishNotification);
    post(TamorNetworkingOperationDidFinishNotification);
    advance(1);
    EXPECT_TRUE(net::isNetworkActivityIndicatorVisible());
    post(TamorNetworkingOperationDidFinishNotification);
    EXPECT_EQ(manager.activityCount(), 0);
    advance(0.16);
    EXPECT_TRUE(net::isNetworkActivityIndicatorVisible());
    advance(0.011);
    EXPECT_FALSE(net::isNetworkActivityIndicatorVisible());

    // A fourth operation that starts within the 0.17 s keeps it on: the pending timer reads
    // the count of its own moment.
    post(TamorNetworkingOperationDidStartNotification);
    post(TamorNetworkingOperationDidFinishNotification);
    advance(0.1);
    post(TamorNetworkingOperationDidStartNotification);
    advance(0.2);
    EXPECT_TRUE(net::isNetworkActivityIndicatorVisible());
    post(TamorNetworkingOperationDidFinishNotification);
    advance(0.17);
    EXPECT_FALSE(net::isNetworkActivityIndicatorVisible());
}

TEST_F(ManualClock, DisabledManagerCountsButLeavesTheIndicatorAlone) {
    TamorNetworkActivityIndicatorManager manager;
    post(TamorNetworkingOperationDidStartNotification);
    advance(0.5);
    EXPECT_EQ(manager.activityCount(), 1);
    EXPECT_FALSE(net::isNetworkActivityIndicatorVisible());
}

TEST(NetworkActivityIndicatorManager, OperationsWithoutActivityNotificationsAreNotCounted) {
    testsupport::LoopbackServer server;
    server.http.Get("/poll", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    server.start();
    TamorNetworkActivityIndicatorManager manager;
    int maxCount = 0;
    for (bool notify : {false, true}) {
        auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/poll")));
        op->setPostActivityNotifications(notify);
        op->addObserver([&](net::Operation&, const std::string& key, bool prior) {
            if (!prior && key == "isExecuting") maxCount = std::max(maxCount, manager.activityCount());
        });
        op->start();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return op->isFinished(); }, 10));
        EXPECT_EQ(manager.activityCount(), 0);
        EXPECT_EQ(maxCount, notify ? 1 : 0);
    }
}
