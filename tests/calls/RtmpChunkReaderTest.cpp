// Reading a call server's chunk stream: messages reassembled from their chunks whatever the
// byte boundaries, the headers' short forms, extended timestamps, the chunk size and aborts;
// and the guard that lets only whole plain AMF0 values through to the library's decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calls/AmfValidation.h"
#include "calls/RtmpChunkReader.h"

// Named, so that its helpers stay apart from the other call tests' in a unity build.
namespace chunk_reader_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Result = RtmpChunkReader::Result;

void be(Bytes& out, std::uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A full header (format 0) on chunk stream `cs`, then the first `take` bytes of the body.
Bytes full(std::uint32_t cs, std::uint32_t time, std::uint8_t type, std::uint32_t stream, const Bytes& body, std::size_t take) {
    Bytes out{static_cast<std::uint8_t>(cs)};
    be(out, time >= 0xFFFFFF ? 0xFFFFFF : time, 3);
    be(out, static_cast<std::uint32_t>(body.size()), 3);
    out.push_back(type);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(stream >> (8 * i)));
    if (time >= 0xFFFFFF) be(out, time, 4);
    out.insert(out.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(take));
    return out;
}

Bytes body(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<RtmpChunkReader::Message> readAll(RtmpChunkReader& reader, const Bytes& in, std::size_t step, Result& last) {
    std::vector<RtmpChunkReader::Message> out;
    RtmpChunkReader::Message m;
    for (std::size_t at = 0; at < in.size(); at += step) {
        reader.push(in.data() + at, std::min(step, in.size() - at));
        while ((last = reader.next(m)) == Result::Message) out.push_back(m);
        if (last == Result::Error) break;
    }
    return out;
}

}  // namespace

// Two messages interleaved on two chunk streams, the video one in three chunks of 128 bytes
// whose continuations repeat its extended timestamp, then a chunk size of 300 that lets the
// next long message through in one chunk, and a header that only gives the time's distance.
// Fed whole or a byte at a time, the same messages come out.
TEST(RtmpChunkReaderTest, MessagesAreReassembledFromTheirChunksWhateverTheReadSizes) {
    const Bytes video = body(300, 1), audio = body(20, 7), longer = body(290, 3);
    const std::uint32_t late = 0x1234567;  // past 24 bits
    Bytes chunkSize;
    be(chunkSize, 300, 4);
    const Bytes stream = full(6, late, 9, 1, video, 128) + full(4, 40, 8, 1, audio, 20) +
                         Bytes{0xC6} + Bytes{0x01, 0x23, 0x45, 0x67} + Bytes(video.begin() + 128, video.begin() + 256) +
                         Bytes{0xC6} + Bytes{0x01, 0x23, 0x45, 0x67} + Bytes(video.begin() + 256, video.end()) +
                         full(2, 0, 1, 0, chunkSize, 4) + full(5, 0, 8, 1, longer, 290) +
                         Bytes{0x84, 0, 0, 20} + audio;  // format 2 on chunk stream 4: 20 ms later
    for (std::size_t step : {stream.size(), std::size_t{1}, std::size_t{7}}) {
        RtmpChunkReader reader;
        Result last{};
        const auto got = readAll(reader, stream, step, last);
        EXPECT_EQ(last, Result::NeedMore) << step;
        ASSERT_EQ(got.size(), 5u) << step;
        EXPECT_EQ(got[0].type, 8);
        EXPECT_EQ(got[0].body, audio);
        EXPECT_EQ(got[1].type, 9);
        EXPECT_EQ(got[1].chunkStream, 6u);
        EXPECT_EQ(got[1].timestamp, late);
        EXPECT_EQ(got[1].body, video);
        EXPECT_EQ(got[2].type, RtmpChunkReader::kSetChunkSize);
        EXPECT_EQ(got[3].body, longer);
        EXPECT_EQ(reader.chunkSize(), 300u);
        EXPECT_EQ(got[4].timestamp, 60u);
        EXPECT_EQ(got[4].body, audio);
    }
}

// An abort drops the unfinished message of the chunk stream it names; a new full header on a
// chunk stream with an unfinished message starts that stream over.
TEST(RtmpChunkReaderTest, AnAbortOrANewHeaderDropsTheUnfinishedMessage) {
    const Bytes big = body(200, 1), small = body(10, 9);
    Bytes abort;
    be(abort, 6, 4);
    const Bytes stream = full(6, 0, 9, 1, big, 128) + full(2, 0, 2, 0, abort, 4) + full(6, 0, 9, 1, small, 10) +
                         full(7, 0, 9, 1, big, 128) + full(7, 0, 8, 1, small, 10);
    RtmpChunkReader reader;
    Result last{};
    const auto got = readAll(reader, stream, stream.size(), last);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, RtmpChunkReader::kAbort);
    EXPECT_EQ(got[1].body, small);
    EXPECT_EQ(got[2].type, 8);
    EXPECT_EQ(got[2].body, small);
    EXPECT_EQ(last, Result::NeedMore);
}

TEST(RtmpChunkReaderTest, BrokenStreamsAreErrorsAndStayBroken) {
    Bytes zero, shortSize{0, 1};
    be(zero, 0, 4);
    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"a short header opens a chunk stream", Bytes{0x83, 0, 0, 1}},
        {"a bare continuation opens a chunk stream", Bytes{0xC3, 1, 2, 3}},
        {"a chunk size of zero", full(2, 0, 1, 0, zero, 4)},
        {"a chunk size message too short", full(2, 0, 1, 0, shortSize, 2)},
        {"an abort too short", full(2, 0, 2, 0, shortSize, 2)},
    };
    for (const auto& c : cases) {
        RtmpChunkReader reader;
        Result last{};
        const auto got = readAll(reader, c.stream + full(3, 0, 8, 1, body(4, 0), 4), 1, last);
        EXPECT_EQ(last, Result::Error) << c.what;
        EXPECT_TRUE(got.empty()) << c.what;
    }
}

TEST(AmfValidationTest, OnlyWholePlainValuesPass) {
    const Bytes result = {0x02, 0, 7, '_', 'r', 'e', 's', 'u', 'l', 't', 0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x05};
    const Bytes info = {0x03, 0, 4, 'c', 'o', 'd', 'e', 0x02, 0, 1, 'x', 0, 0, 0x09};
    const Bytes ecma = {0x08, 0, 0, 0, 1, 0, 1, 'a', 0x01, 1, 0, 0, 0x09};
    const Bytes strict = {0x0A, 0, 0, 0, 2, 0x05, 0x06};
    const Bytes dateAndLong = {0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0, 0, 0, 1, 'z'};
    Bytes deep;
    for (int i = 0; i <= kAmfMaxDepth; ++i) deep.insert(deep.end(), {0x03, 0, 1, 'k'});
    deep.push_back(0x05);
    for (int i = 0; i <= kAmfMaxDepth; ++i) deep.insert(deep.end(), {0, 0, 0x09});
    const struct {
        const char* what;
        Bytes bytes;
        bool plain;
    } cases[] = {
        {"a command", result, true},
        {"an object", result + info, true},
        {"an ECMA array", result + ecma, true},
        {"a strict array", strict, true},
        {"a date and a long string", dateAndLong, true},
        {"nothing", {}, false},
        {"a string cut short", {0x02, 0, 9, 'a'}, false},
        {"a number cut short", {0x00, 1, 2}, false},
        {"an object without its end", Bytes(info.begin(), info.end() - 3), false},
        {"an ECMA array without its count", {0x08, 0, 0}, false},
        {"a strict array longer than its bytes", {0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0x05}, false},
        {"a reference", {0x07, 0, 1}, false},
        {"a typed object", {0x10, 0, 1, 'T', 0, 0, 0x09}, false},
        {"AMF3", {0x11, 0x01}, false},
        {"an end marker outside an object", result + Bytes{0, 0, 0x09}, false},
        {"nesting past the limit", deep, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainAmf0(c.bytes.data(), c.bytes.size()), c.plain) << c.what;
}

}  // namespace chunk_reader_test
