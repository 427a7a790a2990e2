#include <gtest/gtest.h>

#include <atomic>

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "platform/core/RunLoop.h"
#include "tests/platform/net/LoopbackServer.h"

using namespace std::chrono_literals;

// The first answer stops after 1000 of its 2000 bytes; the operation is paused there and
// resumed. The server then answers the range request with 206 (the rest, appended) or with a
// fresh 200 (the whole body, replacing what was collected).
TEST(PauseResume, RangeRequestAppendsOn206AndReplacesOn200) {
    for (int resumeStatus : {206, 200}) {
        testsupport::LoopbackServer server;
        std::atomic<bool> release{false};
        std::string range, ifRange;
        server.http.Get("/file", [&](const httplib::Request& req, httplib::Response& res) {
            if (!req.has_header("Range")) {
                res.set_header("ETag", "\"e1\"");
                res.set_content_provider(2000, "application/octet-stream",
                                         [&](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0) return sink.write(std::string(1000, 'a').data(), 1000);
                                             while (!release) std::this_thread::sleep_for(2ms);
                                             return false;  // the client has gone
                                         });
                return;
            }
            range = req.get_header_value("Range");
            ifRange = req.get_header_value("If-Range");
            res.status = resumeStatus;
            // Chunked, so that the server library leaves the range to this handler.
            auto body = std::make_shared<std::string>(resumeStatus == 206 ? std::string(1000, 'b') : std::string(2000, 'c'));
            res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
                if (offset < body->size()) sink.write(body->data() + offset, body->size() - offset);
                else sink.done();
                return true;
            });
        });
        server.start();

        auto op = TamorHTTPRequestOperation::initWithRequest(net::Request(server.url("/file")));
        bool done = false;
        std::string body;
        op->setCompletionBlockWithSuccessFailure(
            [&](const auto&, const std::string& data) {
                done = true;
                body = data;
            },
            [&](const auto&, const net::Error& e) {
                done = true;
                ADD_FAILURE() << e.description();
            });
        op->start();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return op->totalBytesRead() == 1000; }, 10));
        op->pause();
        release = true;
        EXPECT_TRUE(op->isPaused());
        EXPECT_EQ(op->request().valueForHTTPHeaderField("Range"), "bytes=1000-");
        EXPECT_EQ(op->request().valueForHTTPHeaderField("If-Range"), "\"e1\"");
        op->resume();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return done; }, 10));
        EXPECT_EQ(range, "bytes=1000-");
        EXPECT_EQ(ifRange, "\"e1\"");
        std::string expected = resumeStatus == 206 ? std::string(1000, 'a') + std::string(1000, 'b') : std::string(2000, 'c');
        EXPECT_TRUE(body == expected) << resumeStatus << ": " << body.size() << " bytes, starting " << body.substr(0, 4);
    }
}
