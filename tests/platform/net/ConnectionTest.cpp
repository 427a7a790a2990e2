#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <future>
#include <mutex>

#include "platform/net/Connection.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TestSupport.h"

using namespace std::chrono_literals;

namespace {

// Collects what a connection reports; the test thread waits for the end.
struct Recorder : net::ConnectionDelegate {
    std::mutex mutex;
    std::vector<std::string> events;
    std::optional<net::Response> response;
    std::string body;
    std::optional<net::Error> error;
    std::int64_t uploaded = 0;
    std::promise<void> done;

    void connectionDidSendBodyData(net::Connection&, std::int64_t, std::int64_t total, std::int64_t) override {
        std::lock_guard lock(mutex);
        uploaded = total;
    }
    void connectionDidReceiveResponse(net::Connection&, const net::Response& r) override {
        std::lock_guard lock(mutex);
        events.push_back("response");
        response = r;
    }
    void connectionDidReceiveData(net::Connection&, const std::uint8_t* d, std::size_t n) override {
        std::lock_guard lock(mutex);
        if (events.back() != "data") events.push_back("data");
        body.append(reinterpret_cast<const char*>(d), n);
    }
    void connectionDidFinishLoading(net::Connection&) override {
        {
            std::lock_guard lock(mutex);
            events.push_back("finish");
        }
        done.set_value();
    }
    void connectionDidFailWithError(net::Connection&, const net::Error& e) override {
        {
            std::lock_guard lock(mutex);
            events.push_back("fail");
            error = e;
        }
        done.set_value();
    }
};

std::shared_ptr<Recorder> run(net::Request request, std::chrono::seconds limit = 10s) {
    auto recorder = std::make_shared<Recorder>();
    auto ended = recorder->done.get_future();
    net::Connection::create(std::move(request), recorder)->start();
    EXPECT_EQ(ended.wait_for(limit), std::future_status::ready);
    return recorder;
}

std::string gzip(const std::string& in) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(compressBound(in.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

TEST(Connection, DeliversHeadBodyAndEndFollowingRedirectsAndDecodingGzip) {
    testsupport::LoopbackServer server;
    std::string seenHeader, seenEncoding;
    server.http.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/data"); });
    server.http.Get("/data", [&](const httplib::Request& req, httplib::Response& res) {
        seenHeader = req.get_header_value("X-Token");
        seenEncoding = req.get_header_value("Accept-Encoding");
        res.set_header("Content-Encoding", "gzip");
        res.set_header("ETag", "\"v1\"");
        res.set_content(gzip(std::string(5000, 'z')), "Text/Plain; charset=\"Windows-1251\"");
    });
    server.start();

    net::Request request(server.url("/old"));
    request.setValueForHTTPHeaderField("secret-value", "X-Token");
    request.setValueForHTTPHeaderField("gzip", "Accept-Encoding");
    auto r = run(request);

    EXPECT_EQ(r->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(r->body, std::string(5000, 'z'));
    ASSERT_TRUE(r->response);
    EXPECT_EQ(r->response->statusCode, 200);
    EXPECT_EQ(r->response->url, server.url("/data"));
    EXPECT_EQ(r->response->mimeType, "text/plain");
    EXPECT_EQ(r->response->textEncodingName, "windows-1251");
    EXPECT_EQ(r->response->headers.get("etag"), "\"v1\"");
    EXPECT_EQ(seenHeader, "secret-value");
    EXPECT_EQ(seenEncoding, "gzip");
}

TEST(Connection, RefusedConnectionFailsWithoutTheQueryInTheError) {
    // A port that was bound and released: nobody listens there.
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    close(sock);
    auto r = run(net::Request("http://127.0.0.1:" + std::to_string(port) + "/token?password=hunter2"));
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->domain(), net::kURLErrorDomain);
    EXPECT_EQ(r->error->code(), net::urlerr::CannotConnectToHost);
    EXPECT_EQ(r->error->userInfoString(net::kFailingURLErrorKey), "http://127.0.0.1:" + std::to_string(port) + "/token");
    EXPECT_EQ(r->error->userInfo().dump().find("hunter2"), std::string::npos);
    EXPECT_EQ(r->error->description().find("hunter2"), std::string::npos);
}

TEST(Connection, NoSwitchPrintsThePasswordOrTheClientSecret) {
    testsupport::LoopbackServer server;
    server.http.Get("/token", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    server.start();
    // The switch that once printed every request's line to standard error is gone.
    setenv("TAMOR_CURL_VERBOSE", "1", 1);
    testing::internal::CaptureStderr();
    auto r = run(net::Request(server.url("/token?password=hunter2&client_secret=s3cr3t")));
    const std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("TAMOR_CURL_VERBOSE");
    EXPECT_EQ(r->events.back(), "finish");
    EXPECT_EQ(printed.find("hunter2"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("s3cr3t"), std::string::npos) << printed;
}

// The time-out counts idle time: an answer that keeps trickling in outlives it, silence does not.
TEST(Connection, TimeOutIsIdleTimeNotTotalTime) {
    testsupport::LoopbackServer server;
    server.http.Get("/silent", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(3500ms);
        res.set_content("late", "text/plain");
    });
    server.http.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset >= 12) {
                sink.done();
                return true;
            }
            // Well inside the time-out between bytes, so a loaded machine does not trip it: the
            // transport samples the speed about once a second, so a 1 s time-out left no room.
            std::this_thread::sleep_for(250ms);
            sink.write("x", 1);
            return true;
        });
    });
    server.start();

    net::Request silent(server.url("/silent"));
    silent.setTimeoutInterval(2);
    net::Request trickle(server.url("/trickle"));
    trickle.setTimeoutInterval(2);
    auto a = std::async(std::launch::async, [&] { return run(silent); });
    auto b = std::async(std::launch::async, [&] { return run(trickle); });
    auto s = a.get(), t = b.get();
    ASSERT_TRUE(s->error);
    EXPECT_EQ(s->error->code(), net::urlerr::TimedOut);
    EXPECT_FALSE(t->error) << t->error->description();
    EXPECT_EQ(t->body, "xxxxxxxxxxxx");  // 3 s in all, more than the 2 s time-out
}

TEST(Connection, CancelledConnectionReportsNothingMore) {
    testsupport::LoopbackServer server;
    std::promise<void> reached;
    std::atomic<bool> release{false};
    server.http.Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        reached.set_value();
        while (!release) std::this_thread::sleep_for(10ms);
        res.set_content("too late", "text/plain");
    });
    server.start();

    auto recorder = std::make_shared<Recorder>();
    auto connection = net::Connection::create(net::Request(server.url("/hang")), recorder);
    connection->start();
    reached.get_future().wait();
    connection->cancel();
    release = true;
    EXPECT_EQ(recorder->done.get_future().wait_for(300ms), std::future_status::timeout);
    std::lock_guard lock(recorder->mutex);
    EXPECT_TRUE(recorder->events.empty());
}

namespace {
// A body stream that hands out its text in small pieces, the way a file would be read.
struct PiecewiseStream : net::InputStream {
    std::string text;
    std::size_t at = 0;
    net::StreamStatus status = net::StreamStatus::NotOpen;
    explicit PiecewiseStream(std::string t) : text(std::move(t)) {}
    void open() override { status = net::StreamStatus::Open; }
    void close() override { status = net::StreamStatus::Closed; }
    long read(std::uint8_t* buffer, std::size_t max) override {
        std::size_t n = std::min<std::size_t>({max, 7, text.size() - at});
        std::memcpy(buffer, text.data() + at, n);
        at += n;
        return static_cast<long>(n);
    }
    bool hasBytesAvailable() const override { return at < text.size(); }
    net::StreamStatus streamStatus() const override { return status; }
};
}  // namespace

TEST(Connection, PostsBodyStreamWithDeclaredLengthAndReportsUploadProgress) {
    testsupport::LoopbackServer server;
    std::string received, length;
    server.http.Post("/up", [&](const httplib::Request& req, httplib::Response& res) {
        received = req.body;
        length = req.get_header_value("Content-Length");
        res.set_content("ok", "text/plain");
    });
    server.start();

    std::string payload(100000, 'p');
    net::Request request(server.url("/up"));
    request.setHTTPMethod("POST");
    request.setValueForHTTPHeaderField(std::to_string(payload.size()), "Content-Length");
    request.setValueForHTTPHeaderField("application/octet-stream", "Content-Type");
    auto stream = std::make_shared<PiecewiseStream>(payload);
    request.setHTTPBodyStream(stream);
    auto r = run(request);
    ASSERT_FALSE(r->error) << r->error->description() << r->error->userInfo().dump();
    EXPECT_EQ(r->response->statusCode, 200);
    EXPECT_EQ(r->body, "ok");
    EXPECT_TRUE(received == payload) << received.size();
    EXPECT_EQ(length, "100000");
    EXPECT_EQ(r->uploaded, 100000);
    EXPECT_EQ(stream->status, net::StreamStatus::Closed);
}

TEST(Connection, FileURLGivesAResponseThatIsNotHTTP) {
    char path[] = "/tmp/tamor-net-XXXXXX.png";
    int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "\x89PNG", 4), 4);
    close(fd);
    auto r = run(net::Request(std::string("file://") + path));
    unlink(path);
    ASSERT_TRUE(r->response);
    EXPECT_FALSE(r->response->isHTTP);
    EXPECT_EQ(r->response->mimeType, "image/png");
    EXPECT_EQ(r->body, "\x89PNG");
}

// Peers are verified: a server whose certificate no trusted authority signed is refused,
// and accepted once its certificate is named as the CA file.
TEST(Connection, VerifiesTLSPeersAgainstTheConfiguredCAFile) {
    testsupport::TempDir dir;
    std::string cert = dir.str() + "/cert.pem", key = dir.str() + "/key.pem";
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                          "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    std::string url = "https://127.0.0.1:" + std::to_string(port) + "/hello";

    auto refused = run(net::Request(url));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code(), net::urlerr::ServerCertificateUntrusted);

    net::Connection::setCAFile(cert);
    auto trusted = run(net::Request(url));
    net::Connection::setCAFile("");
    EXPECT_FALSE(trusted->error);
    EXPECT_EQ(trusted->body, "secure");

    server.stop();
    thread.join();
}
