// Mutation fuzzing of the relay's parsers over the seed corpus: every input must parse without
// a sanitizer report, and every accepted parse must be self-consistent. Deterministic, so a
// failure reproduces; the iteration count keeps it to a few seconds under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "audio/CacheRelayRequest.h"
#include "audio/CacheRelayResponseHead.h"

namespace {

const std::string kFuzzToken = "0123456789abcdef0123456789abcdef";

void checkRequest(std::string_view input) {
    auto r = CacheRelayRequest::parse(input, kFuzzToken);
    if (!r) return;
    ASSERT_TRUE(isPlainDecimal(r->aid));
    ASSERT_TRUE(isPlainDecimal(r->oid));
    ASSERT_EQ(r->trackURL.find('&'), std::string::npos);
    auto target = CacheRelayTarget::parse(r->trackURL);
    if (!target) return;
    ASSERT_FALSE(target->hostName.empty());
    ASSERT_EQ(target->path.front(), '/');
    std::string up = r->upstreamRequest("127.0.0.1:12345", target->host, target->path);
    ASSERT_GE(up.size(), 4u);
    ASSERT_EQ(up.substr(up.size() - 4), "\r\n\r\n");
    ASSERT_EQ(up.substr(0, up.find("\r\n")).find(kFuzzToken), std::string::npos);  // the request line
}

void checkResponse(std::string_view input) {
    auto h = CacheRelayResponseHead::parse(input);
    ASSERT_LE(h.headerLength, input.size());
    if (h.kind != CacheRelayResponseHead::Kind::Header) {
        ASSERT_EQ(h.headerLength, 0u);
    }
    if (h.cacheable) {
        ASSERT_GE(h.start, 0);
        ASSERT_GT(h.length, 0);
        ASSERT_LE(h.start + h.length, h.totalSize);
    }
}

std::vector<std::string> seeds() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(TAMOR_RELAY_CORPUS)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out.push_back(s.str());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string mutate(std::string s, const std::vector<std::string>& pool, std::mt19937& gen) {
    static const char* pieces[] = {"\r\n\r\n", "\r\n", "&", "/", "-", "bytes ", "audio/mpeg", "HTTP/1.1 ", ":",
                                   "99999999999999999999", "-1", "Content-Range: bytes ", "Content-Length: ",
                                   "/?url=", "http://", "\xff", "\0", " "};
    int rounds = 1 + static_cast<int>(gen() % 4);
    for (int i = 0; i < rounds; ++i) {
        std::size_t at = s.empty() ? 0 : gen() % (s.size() + 1);
        switch (gen() % 6) {
            case 0:
                if (!s.empty() && at < s.size()) s[at] = static_cast<char>(s[at] ^ (1u << (gen() % 8)));
                break;
            case 1: s.erase(at, gen() % 16); break;
            case 2: {
                const char* p = pieces[gen() % std::size(pieces)];
                s.insert(at, p, std::max<std::size_t>(1, std::strlen(p)));
                break;
            }
            case 3: s.insert(at, 1, static_cast<char>(gen() & 0xff)); break;
            case 4: {  // splice with another seed
                const std::string& other = pool[gen() % pool.size()];
                std::size_t from = other.empty() ? 0 : gen() % other.size();
                s = s.substr(0, at) + other.substr(from);
                break;
            }
            case 5: s = s.substr(0, at); break;
        }
    }
    return s;
}

TEST(RelayParserFuzzTest, MutatedInputsParseSafely) {
    auto pool = seeds();
    ASSERT_FALSE(pool.empty());
    std::mt19937 gen(20240611);
    for (const auto& s : pool) {
        checkRequest(s);
        checkResponse(s);
    }
    for (int i = 0; i < 40000; ++i) {
        std::string input = mutate(pool[gen() % pool.size()], pool, gen);
        checkRequest(input);
        checkResponse(input);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "input: " << ::testing::PrintToString(input);
            return;
        }
    }
}

}  // namespace
