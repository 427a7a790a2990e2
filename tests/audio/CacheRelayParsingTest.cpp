#include <gtest/gtest.h>

#include "audio/CacheFileInfo.h"
#include "audio/CacheRelayRequest.h"
#include "audio/CacheRelayResponseHead.h"

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";

std::string request(const std::string& target, const std::string& version = "HTTP/1.1") {
    return "GET " + target + " " + version + "\r\nHost: 127.0.0.1:12345\r\nRange: bytes=0-\r\n\r\n";
}

TEST(CacheRelayRequestTest, AcceptsOnlyTheRelaysForm) {
    auto ok = CacheRelayRequest::parse(request("/?url=http://h.example/a.mp3&456&-20&7&" + kToken), kToken);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->trackURL, "http://h.example/a.mp3");
    EXPECT_EQ(ok->aid, "456");
    EXPECT_EQ(ok->oid, "-20");
    EXPECT_EQ(ok->playCounter, 7);

    struct Case {
        const char* why;
        std::string text;
    } refused[] = {
        {"no version", "GET /?url=http://h/a&1&2&3&" + kToken + "\r\n\r\n"},
        {"not HTTP", request("/?url=http://h/a&1&2&3&" + kToken, "FTP/1.0")},
        {"no /?url=", request("/a?url=http://h/a&1&2&3&" + kToken)},
        {"four fields", request("/?url=http://h/a&1&2&3")},
        {"six fields", request("/?url=http://h/a&b=1&1&2&3&" + kToken)},
        {"wrong token", request("/?url=http://h/a&1&2&3&" + std::string(32, 'f'))},
        {"empty token", request("/?url=http://h/a&1&2&3&")},
        {"aid not decimal", request("/?url=http://h/a&1.5&2&3&" + kToken)},
        {"owner not decimal", request("/?url=http://h/a&1&/../x&3&" + kToken)},
        {"counter not decimal", request("/?url=http://h/a&1&2&three&" + kToken)},
        {"aid too long", request("/?url=http://h/a&1234567890123456789&2&3&" + kToken)},
        {"empty aid", request("/?url=http://h/a&&2&3&" + kToken)},
        {"lone minus", request("/?url=http://h/a&-&2&3&" + kToken)},
    };
    for (const auto& c : refused) EXPECT_FALSE(CacheRelayRequest::parse(c.text, kToken)) << c.why;
    EXPECT_FALSE(CacheRelayRequest::parse(request("/?url=http://h/a&1&2&3&"), ""));
}

TEST(CacheRelayRequestTest, UpstreamRequestIsExactlyTheRewrittenHeader) {
    auto r = CacheRelayRequest::parse(
        "GET /?url=http://h.example:8080/h.example/a.mp3?q=h.example&1&2&3&" + kToken +
            " HTTP/1.1\r\nhost: 127.0.0.1:12345\r\nReferer: http://127.0.0.1:12345/\r\nRange: bytes=10-\r\n\r\n",
        kToken);
    ASSERT_TRUE(r);
    auto target = CacheRelayTarget::parse(r->trackURL);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->host, "h.example:8080");
    EXPECT_EQ(target->hostName, "h.example");
    EXPECT_EQ(target->port, 8080);
    EXPECT_EQ(target->path, "/h.example/a.mp3?q=h.example");  // the host text in the path stays
    EXPECT_EQ(r->upstreamRequest("127.0.0.1:12345", target->host, target->path),
              "GET /h.example/a.mp3?q=h.example HTTP/1.1\r\nHost: h.example:8080\r\n"
              "Referer: http://h.example:8080/\r\nRange: bytes=10-\r\n\r\n");
}

TEST(CacheRelayRequestTest, TrackURLSplitsOnceAtTheHost) {
    struct Case {
        std::string url;
        bool ok;
        std::string hostName;
        int port;
        std::string path;
    } cases[] = {
        {"http://cs1.example/u/a.mp3", true, "cs1.example", 80, "/u/a.mp3"},
        {"http://127.0.0.1:9000/a.mp3", true, "127.0.0.1", 9000, "/a.mp3"},
        {"http://h.example", true, "h.example", 80, "/"},
        {"https://h.example/a.mp3", false, "", 0, ""},
        {"http:///a.mp3", false, "", 0, ""},
        {"http://h:0/a", false, "", 0, ""},
        {"http://h:70000/a", false, "", 0, ""},
        {"http://h:8x/a", false, "", 0, ""},
        {"http://user@h/a", false, "", 0, ""},
        {"http://h?x/a", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        auto t = CacheRelayTarget::parse(c.url);
        ASSERT_EQ(t.has_value(), c.ok) << c.url;
        if (!t) continue;
        EXPECT_EQ(t->hostName, c.hostName) << c.url;
        EXPECT_EQ(t->port, c.port) << c.url;
        EXPECT_EQ(t->path, c.path) << c.url;
    }
    EXPECT_EQ(cacheRelayURL(12300, "http://h/a.mp3", "1", "-2", 3, "tok"), "http://127.0.0.1:12300/?url=http://h/a.mp3&1&-2&3&tok");
}

TEST(CacheRelayResponseHeadTest, ReadsRangesAndLengths) {
    using Kind = CacheRelayResponseHead::Kind;
    struct Case {
        const char* why;
        std::string chunk;
        Kind kind;
        bool cacheable;
        std::int64_t start, length, total;
    } cases[] = {
        {"partial", "HTTP/1.1 206 Partial\r\nContent-Type: audio/mpeg\r\nContent-Range: bytes 0-1/5000\r\n\r\nABC",
         Kind::Header, true, 0, 2, 5000},
        {"partial tail", "HTTP/1.1 206 P\r\ncontent-range: bytes 1000-4999/5000\r\nContent-Type: audio/mpeg\r\n\r\n",
         Kind::Header, true, 1000, 4000, 5000},
        {"whole", "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: 1234\r\n\r\nxx", Kind::Header, true, 0,
         1234, 1234},
        {"accept-ranges is no range", "HTTP/1.1 200 OK\r\nAccept-Ranges: bytes\r\nContent-Type: audio/mpeg\r\nContent-Length: 9\r\n\r\n",
         Kind::Header, true, 0, 9, 9},
        {"not audio", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nhello", Kind::Header, false, 0, 0, 0},
        {"error page", "HTTP/1.1 404 Not Found\r\nContent-Type: audio/mpeg\r\nContent-Length: 5\r\n\r\n", Kind::Header,
         false, 0, 0, 0},
        {"range past total", "HTTP/1.1 206 P\r\nContent-Type: audio/mpeg\r\nContent-Range: bytes 0-5000/5000\r\n\r\n",
         Kind::Header, false, 0, 0, 0},
        {"unsatisfied range", "HTTP/1.1 206 P\r\nContent-Type: audio/mpeg\r\nContent-Range: bytes */5000\r\n\r\n",
         Kind::Header, false, 0, 0, 0},
        {"no length", "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n", Kind::Header, false, 0, 0, 0},
        {"not UTF-8", "HTTP/1.1 200 OK\r\nX: \xff\r\nContent-Type: audio/mpeg\r\nContent-Length: 9\r\n\r\n", Kind::Header,
         false, 0, 0, 0},
        {"cut header", "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Le", Kind::HeaderWithoutEnd, false, 0, 0, 0},
        {"body", "ID3\x04\x00 body bytes", Kind::Body, false, 0, 0, 0},
        {"too short", "HTTP", Kind::Body, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto h = CacheRelayResponseHead::parse(c.chunk);
        EXPECT_EQ(h.kind, c.kind) << c.why;
        EXPECT_EQ(h.cacheable, c.cacheable) << c.why;
        if (h.kind == Kind::Header) {
            EXPECT_EQ(c.chunk.substr(h.headerLength - 4, 4), "\r\n\r\n") << c.why;
        }
        if (!c.cacheable) continue;
        EXPECT_EQ(h.start, c.start) << c.why;
        EXPECT_EQ(h.length, c.length) << c.why;
        EXPECT_EQ(h.totalSize, c.total) << c.why;
    }
}

TEST(CacheFileInfoTest, RangesMergeWhenTheyOverlapOrTouch) {
    using R = CacheByteRange;
    struct Case {
        std::vector<R> in, out;
    } cases[] = {
        {{{0, 100}, {100, 100}}, {{0, 200}}},
        {{{0, 100}, {150, 50}}, {{0, 100}, {150, 50}}},
        {{{150, 50}, {0, 100}, {90, 70}}, {{0, 200}}},
        {{{10, 5}, {0, 100}}, {{0, 100}}},
        {{{0, 0}, {5, 5}}, {{5, 5}}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(unionRanges(c.in), c.out);

    CacheFileInfo info("1", "2", "/tmp/x");
    info.totalSize = 200;
    info.ranges = {{0, 100}, {150, 50}};
    EXPECT_FALSE(info.coversTrack());
    info.ranges = {{0, 200}};
    EXPECT_TRUE(info.coversTrack());
    info.totalWrited = 50;
    EXPECT_FLOAT_EQ(info.percent(), 25.0f);
    info.totalSize = 0;
    EXPECT_FLOAT_EQ(info.percent(), 100.0f);
    EXPECT_TRUE(CacheFileInfo("007", "-1", "").sameTrack(CacheFileInfo("7", "-1", "")));
}

}  // namespace
