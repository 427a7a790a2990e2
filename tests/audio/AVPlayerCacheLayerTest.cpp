#include "audio/AVPlayerCacheLayer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


#include <atomic>
#include <fstream>
#include <thread>
#include <future>
#include <sstream>

#include "audio/AudioCacheNotifications.h"
#include "audio/RelayAccept.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "tests/audio/support/RelayTestSupport.h"
#include "tests/platform/core/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using relaytest::fetch;
using relaytest::FetchResult;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AVPlayerCacheLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        relay = std::make_shared<AVPlayerCacheLayer>(dir.path());
        ASSERT_GT(relaytest::startRelay(*relay), 0);
        for (const char* name : {kAudioCacheProgressEnd, kAudioCacheProgressError, kAudioCacheProgressChanged}) {
            core::NotificationCenter::defaultCenter().addObserver(this, name, [this](const core::Notification& n) {
                EXPECT_TRUE(core::RunLoop::isMainThread());
                posts.push_back({n.name, n.value});
            });
        }
    }
    void TearDown() override {
        relay->stopProxyLayer();
        core::RunLoop::main().runUntil([] { return false; }, 0.02);  // deliver what is queued
        core::NotificationCenter::defaultCenter().removeObserver(this);
    }

    // Fetches through the relay on a worker thread while the main loop delivers notifications.
    FetchResult play(const std::string& url, const std::string& range = {}) {
        auto future = std::async(std::launch::async, [=] { return fetch(url, range); });
        core::RunLoop::main().runUntil(
            [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20);
        FetchResult r = future.get();
        core::RunLoop::main().runUntil([] { return false; }, 0.05);
        return r;
    }
    std::string viaRelay(const std::string& trackURL, const std::string& aid, const std::string& oid, int counter) {
        return relay->loopbackURL(trackURL, aid, oid, counter);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (auto& p : posts) n += p.first == name;
        return n;
    }
    bool waitFor(const std::string& name, int n) {
        return core::RunLoop::main().runUntil([&] { return count(name) >= n; }, 10);
    }
    fs::path cached(const std::string& name) const { return fs::path(relay->cachePath()) / name; }
    fs::path temp(const std::string& name) const { return fs::path(relay->tempPath()) / name; }

    testsupport::TempDir dir;
    std::shared_ptr<AVPlayerCacheLayer> relay;
    relaytest::UpstreamServer upstream;
    std::vector<std::pair<std::string, nlohmann::json>> posts;
};

TEST_F(AVPlayerCacheLayerTest, FoldersPortAndTempWipe) {
    EXPECT_GE(relay->port(), 12300);
    EXPECT_LE(relay->port(), 13299);
    EXPECT_TRUE(fs::is_directory(relay->cachePath()));
    std::ofstream(temp("-1_1.mp3")) << "partial";
    std::ofstream(cached("-1_2.mp3")) << "done";
    AVPlayerCacheLayer again(dir.path());
    EXPECT_TRUE(fs::is_empty(again.tempPath()));
    EXPECT_TRUE(fs::exists(cached("-1_2.mp3")));
    EXPECT_NE(again.token(), relay->token());
}

TEST_F(AVPlayerCacheLayerTest, WholePlayCachesAByteIdenticalFileOnce) {
    std::string track = relaytest::makeTrack(300 * 1024);
    upstream.addTrack("/a/track.mp3", track);
    FetchResult r = play(viaRelay(upstream.url("/a/track.mp3"), "456", "-20", 1));
    EXPECT_EQ(r.curlCode, 0);
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body == track);
    ASSERT_TRUE(waitFor(kAudioCacheProgressEnd, 1));
    EXPECT_TRUE(readFile(cached("-20_456.mp3")) == track);
    EXPECT_TRUE(fs::is_empty(relay->tempPath()));
    EXPECT_EQ(upstream.lastHost(), "127.0.0.1:" + std::to_string(upstream.port()));
    EXPECT_EQ(count(kAudioCacheProgressEnd), 1);
    EXPECT_EQ(count(kAudioCacheProgressError), 0);
    // Progress names the track and ends at 100 percent.
    ASSERT_GT(count(kAudioCacheProgressChanged), 0);
    for (auto& [name, value] : posts) {
        if (name == kAudioCacheProgressEnd) {
            EXPECT_EQ(value, nlohmann::json::array({"456", "-20"}));
        }
    }
    auto last = std::find_if(posts.rbegin(), posts.rend(), [](auto& p) { return p.first == kAudioCacheProgressChanged; });
    EXPECT_FLOAT_EQ(last->second[2].get<float>(), 100.0f);
}

TEST_F(AVPlayerCacheLayerTest, TwoConnectionsOfOnePlayCompleteOnce) {
    std::string track = relaytest::makeTrack(100 * 1024, 2);
    upstream.addTrack("/t.mp3", track);
    FetchResult probe = play(viaRelay(upstream.url("/t.mp3"), "7", "8", 3), "0-1");
    EXPECT_EQ(probe.status, 206);
    EXPECT_EQ(probe.body, track.substr(0, 2));
    FetchResult whole = play(viaRelay(upstream.url("/t.mp3"), "7", "8", 3));
    EXPECT_TRUE(whole.body == track);
    ASSERT_TRUE(waitFor(kAudioCacheProgressEnd, 1));
    core::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(count(kAudioCacheProgressEnd), 1);
    EXPECT_TRUE(readFile(cached("8_7.mp3")) == track);
}

TEST_F(AVPlayerCacheLayerTest, RangedRequestCompletesOnlyWhenEveryByteIsCovered) {
    std::string track = relaytest::makeTrack(50 * 1024, 3);
    upstream.addTrack("/r.mp3", track);
    FetchResult tail = play(viaRelay(upstream.url("/r.mp3"), "1", "2", 0), "1000-");
    EXPECT_EQ(tail.status, 206);
    EXPECT_TRUE(tail.body == track.substr(1000));
    EXPECT_EQ(count(kAudioCacheProgressEnd), 0);
    std::string partial = readFile(temp("2_1.mp3"));
    ASSERT_EQ(partial.size(), track.size());
    EXPECT_TRUE(partial.substr(1000) == track.substr(1000));
    EXPECT_FALSE(fs::exists(cached("2_1.mp3")));

    // Overlapping the written part counts once; the head completes the file.
    play(viaRelay(upstream.url("/r.mp3"), "1", "2", 0), "0-1499");
    ASSERT_TRUE(waitFor(kAudioCacheProgressEnd, 1));
    EXPECT_TRUE(readFile(cached("2_1.mp3")) == track);
    EXPECT_EQ(relay->lastFileInfo()->totalWrited, static_cast<std::int64_t>(track.size()));
}

TEST_F(AVPlayerCacheLayerTest, ErrorPageIsRelayedAndNothingWritten) {
    FetchResult r = play(viaRelay(upstream.url("/missing.mp3"), "5", "6", 1));
    EXPECT_EQ(r.curlCode, 0);
    EXPECT_EQ(r.status, 404);
    EXPECT_NE(r.body.find("Not Found"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(relay->tempPath()));
    EXPECT_TRUE(fs::is_empty(relay->cachePath()));
    EXPECT_TRUE(posts.empty());
}

TEST_F(AVPlayerCacheLayerTest, RequestsNotOfTheRelaysFormAreClosed) {
    upstream.addTrack("/x.mp3", "abc");
    std::string base = "http://127.0.0.1:" + std::to_string(relay->port());
    std::string track = upstream.url("/x.mp3");
    const std::string good = "&1&2&3&" + relay->token();
    for (const std::string& url : {
             base + "/?url=" + track + "&1&2&3",                          // no token
             base + "/?url=" + track + "&1&2&3&" + std::string(32, '0'),  // wrong token
             base + "/track?x=" + track + good,                           // no "/?url="
             base + "/?url=" + track + "&1a&2&3&" + relay->token(),       // ids not decimal
             base + "/?url=" + track + "&1&../2&3&" + relay->token(),
             base + "/?url=" + track + "&1&2&3x&" + relay->token(),       // counter not decimal
             base + "/?url=https://127.0.0.1/x.mp3" + good,               // not plain http
         }) {
        SCOPED_TRACE(url);
        FetchResult r = play(url);
        EXPECT_NE(r.curlCode, 0);
        EXPECT_TRUE(r.body.empty());
    }
    EXPECT_EQ(upstream.requestCount(), 0);
    EXPECT_TRUE(fs::is_empty(relay->tempPath()));
    core::RunLoop::main().runUntil([&] { return relay->connectionCount() == 0; }, 2);
    EXPECT_EQ(relay->connectionCount(), 0u);
}

TEST_F(AVPlayerCacheLayerTest, PlayCounterChoosesTheRecord) {
    std::string a = relaytest::makeTrack(40 * 1024, 4), b = relaytest::makeTrack(40 * 1024, 5);
    upstream.addTrack("/a.mp3", a);
    upstream.addTrack("/b.mp3", b);

    play(viaRelay(upstream.url("/a.mp3"), "1", "1", 5), "100-");
    ASSERT_TRUE(fs::exists(temp("1_1.mp3")));
    // A replay of the same track keeps what was written.
    play(viaRelay(upstream.url("/a.mp3"), "1", "1", 6), "0-9");
    EXPECT_TRUE(fs::exists(temp("1_1.mp3")));
    // A request of an earlier play is only relayed.
    FetchResult old = play(viaRelay(upstream.url("/b.mp3"), "2", "1", 4));
    EXPECT_TRUE(old.body == b);
    EXPECT_FALSE(fs::exists(temp("1_2.mp3")));
    EXPECT_FALSE(fs::exists(cached("1_2.mp3")));
    EXPECT_TRUE(fs::exists(temp("1_1.mp3")));
    // A new track gives up the unfinished one.
    play(viaRelay(upstream.url("/b.mp3"), "2", "1", 7), "0-99");
    EXPECT_FALSE(fs::exists(temp("1_1.mp3")));
    EXPECT_TRUE(fs::exists(temp("1_2.mp3")));
    EXPECT_EQ(relay->lastAudioNum(), 7);

    // The replayed record carried the first play's bytes: only the missing head completes it.
    play(viaRelay(upstream.url("/a.mp3"), "1", "1", 8), "100-");
    play(viaRelay(upstream.url("/a.mp3"), "1", "1", 9), "0-99");
    ASSERT_TRUE(waitFor(kAudioCacheProgressEnd, 1));
    EXPECT_TRUE(readFile(cached("1_1.mp3")) == a);
}

TEST_F(AVPlayerCacheLayerTest, UnreachableHostReportsAnError) {
    int closedPort;
    {
        relaytest::RawUpstream gone("");
        closedPort = gone.port();
    }
    FetchResult r = play(viaRelay("http://127.0.0.1:" + std::to_string(closedPort) + "/z.mp3", "3", "4", 1));
    EXPECT_NE(r.curlCode, 0);
    ASSERT_TRUE(waitFor(kAudioCacheProgressError, 1));
    EXPECT_EQ(posts.back().second, nlohmann::json::array({"3", "4"}));
}

TEST_F(AVPlayerCacheLayerTest, PartialAnswerWritesOnlyItsRange) {
    // Two bytes of a 5000-byte track, followed by bytes the range does not cover.
    relaytest::RawUpstream host(
        "HTTP/1.1 206 Partial Content\r\nContent-Type: audio/mpeg\r\nContent-Range: bytes 0-1/5000\r\n"
        "Content-Length: 2\r\n\r\nABCDEFG");
    play(viaRelay("http://127.0.0.1:" + std::to_string(host.port()) + "/p/q.mp3?x=1", "9", "9", 1), "0-1");
    EXPECT_EQ(readFile(temp("9_9.mp3")), "AB");
    auto info = relay->lastFileInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->totalSize, 5000);
    EXPECT_EQ(info->totalWrited, 2);
    // Exactly the rewritten header went upstream: real path and host, nothing after the blank line.
    std::string sent = host.received();
    EXPECT_EQ(sent.rfind("GET /p/q.mp3?x=1 HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("Host: 127.0.0.1:" + std::to_string(host.port()) + "\r\n"), std::string::npos);
    EXPECT_NE(sent.find("Range: bytes=0-1\r\n"), std::string::npos);
    EXPECT_EQ(sent.size(), sent.find("\r\n\r\n") + 4);
    EXPECT_EQ(sent.find(relay->token()), std::string::npos);
}

TEST_F(AVPlayerCacheLayerTest, FailedMoveGivesUpTheFile) {
    std::string track = relaytest::makeTrack(10 * 1024, 6);
    upstream.addTrack("/m.mp3", track);
    fs::create_directories(cached("1_1.mp3") / "blocker");  // the move cannot replace a folder
    play(viaRelay(upstream.url("/m.mp3"), "1", "1", 1));
    ASSERT_TRUE(waitFor(kAudioCacheProgressError, 1));
    EXPECT_EQ(count(kAudioCacheProgressEnd), 0);
    EXPECT_FALSE(fs::exists(temp("1_1.mp3")));
}

// A media player on a raw socket with a small receive buffer, so the relay's output backs up.
int connectSlowPlayer(int relayPort, const std::string& target) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int small = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(relayPort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
    std::string path = target.substr(target.find('/', std::string("http://").size()));
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(relayPort) + "\r\n\r\n";
    ::send(fd, request.data(), request.size(), 0);
    return fd;
}

TEST_F(AVPlayerCacheLayerTest, SlowPlayerPausesTheHostAndStillGetsEveryByte) {
    std::string track = relaytest::makeTrack(6 * 1024 * 1024, 9);
    upstream.addTrack("/slow.mp3", track);
    int fd = connectSlowPlayer(relay->port(), viaRelay(upstream.url("/slow.mp3"), "13", "14", 1));
    ASSERT_GE(fd, 0);
    core::RunLoop::main().runUntil([] { return false; }, 0.3);  // the player reads nothing for a while
    EXPECT_EQ(count(kAudioCacheProgressError), 0);
    std::string got;
    char buf[65536];
    while (got.size() < track.size() + 100) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
        if (got.size() > track.size() && got.substr(got.find("\r\n\r\n") + 4).size() == track.size()) break;
    }
    ::close(fd);
    ASSERT_NE(got.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(got.substr(got.find("\r\n\r\n") + 4) == track);
    ASSERT_TRUE(waitFor(kAudioCacheProgressEnd, 1));
    EXPECT_TRUE(readFile(cached("14_13.mp3")) == track);
}

TEST_F(AVPlayerCacheLayerTest, OutputBeyondTheCapacityGivesUp) {
    relay->setOutputBufferCapacity(4096);  // less than one read from the host
    upstream.addTrack("/big.mp3", relaytest::makeTrack(1024 * 1024, 7));
    int fd = connectSlowPlayer(relay->port(), viaRelay(upstream.url("/big.mp3"), "11", "12", 1));
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(waitFor(kAudioCacheProgressError, 1));
    for (auto& [name, value] : posts) {
        if (name == kAudioCacheProgressError) {
            EXPECT_EQ(value, nlohmann::json::array({"11", "12"}));
        }
    }
    EXPECT_FALSE(fs::exists(temp("12_11.mp3")));
    ::close(fd);
}

TEST_F(AVPlayerCacheLayerTest, PlayerEndingMidBodyRecordsWhatWasWritten) {
    std::string track = relaytest::makeTrack(8 * 1024 * 1024, 10);
    upstream.addTrack("/h.mp3", track);
    relay->setOutputBufferCapacity(256 * 1024);  // the host pauses early, so the end comes mid-body
    int fd = connectSlowPlayer(relay->port(), viaRelay(upstream.url("/h.mp3"), "3", "3", 1));
    ASSERT_GE(fd, 0);
    char buf[65536];
    std::size_t got = 0;
    while (got < 200 * 1024) {  // well into the body
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        ASSERT_GT(n, 0);
        got += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);  // the player's end, while the body is still coming
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return relay->connectionCount() == 0; }, 10));
    ::close(fd);
    auto info = relay->lastFileInfo();
    ASSERT_TRUE(info);
    std::uint64_t written;
    {
        std::lock_guard lock(*relay->fileLock());
        ASSERT_EQ(info->ranges.size(), 1u);
        EXPECT_EQ(info->ranges[0].location, 0u);
        written = info->ranges[0].length;
        EXPECT_EQ(info->totalWrited, static_cast<std::int64_t>(written));
    }
    ASSERT_GT(written, 0u);
    ASSERT_LT(written, track.size());
    EXPECT_EQ(count(kAudioCacheProgressEnd), 0);
    // The rest, from where the written part ends, completes the file.
    play(viaRelay(upstream.url("/h.mp3"), "3", "3", 1), std::to_string(written) + "-");
    ASSERT_TRUE(waitFor(kAudioCacheProgressEnd, 1));
    EXPECT_TRUE(readFile(cached("3_3.mp3")) == track);
}

TEST_F(AVPlayerCacheLayerTest, StopClosesEveryConnectionAndStartsAgain) {
    std::string track = relaytest::makeTrack(1000, 8);
    upstream.addTrack("/s.mp3", track);
    play(viaRelay(upstream.url("/s.mp3"), "1", "2", 1), "0-9");
    relay->stopProxyLayer();
    EXPECT_EQ(relay->connectionCount(), 0u);
    EXPECT_EQ(relay->port(), -1);
    ASSERT_GT(relaytest::startRelay(*relay), 0);
    EXPECT_EQ(relay->lastAudioNum(), 1);
    FetchResult r = play(viaRelay(upstream.url("/s.mp3"), "1", "2", 1));
    EXPECT_TRUE(r.body == track);
    ASSERT_TRUE(waitFor(kAudioCacheProgressEnd, 1));
}

// An idle connection to the relay's port, or -1 when no descriptor is left.
int connectIdle(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(AVPlayerCacheLayerTest, IdleConnectionsAreCapped) {
    std::vector<int> idle;
    for (std::size_t i = 0; i < AVPlayerCacheLayer::kMaxConnections + 8; ++i) idle.push_back(connectIdle(relay->port()));
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return relay->connectionCount() == AVPlayerCacheLayer::kMaxConnections; }, 10));
    core::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(relay->connectionCount(), AVPlayerCacheLayer::kMaxConnections);
    for (int fd : idle) ::close(fd);
    idle.clear();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return relay->connectionCount() == 0; }, 10));

    // With room again the relay serves as before.
    std::string track = relaytest::makeTrack(1000, 4);
    upstream.addTrack("/after.mp3", track);
    FetchResult r = play(viaRelay(upstream.url("/after.mp3"), "1", "9", 1));
    EXPECT_TRUE(r.body == track);
}

// With the process out of descriptors a waiting connection cannot be taken and the socket
// stays readable: the relay pauses instead of asking again at once, then takes it once it can.
TEST_F(AVPlayerCacheLayerTest, OutOfDescriptorsTheRelayPausesInsteadOfSpinning) {
    static std::atomic<int> tries{0};
    tries = 0;
    relay::setAcceptFunction([](int, sockaddr*, socklen_t*, int) {
        ++tries;
        errno = EMFILE;
        return -1;
    });
    LogCapture log;
    const int client = connectIdle(relay->port());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const int failed = tries.load();
    relay::setAcceptFunction(nullptr);
    ASSERT_GE(client, 0);
    // One try, then one per pause of kAcceptPause: a few in 1.2 s, where a spin makes thousands.
    EXPECT_GE(failed, 2);
    EXPECT_LE(failed, 4);
    bool said = false;
    for (const auto& line : log.taken()) said = said || line.find("cannot accept a connection: Too many open files") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return relay->connectionCount() == 1; }, 5));
    ::close(client);
}

}  // namespace
