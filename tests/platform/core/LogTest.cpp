#include <gtest/gtest.h>

#include "platform/core/Log.h"

TEST(Log, RedactedUrlsKeepNoQueryOrUserInfo) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"https://host/token/?grant_type=password&password=hunter2", "https://host/token/"},
        {"http://127.0.0.1:8080/method/users.get?access_token=abc#x", "http://127.0.0.1:8080/method/users.get"},
        {"http://user:pw@host:1/p", "http://host:1/p"},
        {"http://host", "http://host"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::redactUrl(c.in), c.out);
}

#include "platform/core/Guid.h"
#include "platform/core/Md5.h"

TEST(Md5AndGuid, KnownDigestsAndWellFormedGuids) {
    EXPECT_EQ(core::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(core::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(core::md5Hex("Привет"), core::md5Hex(std::string("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")));
    auto a = core::makeGuid(), b = core::makeGuid();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(a, b);
}

#include "tests/platform/core/LogCapture.h"

TEST(Log, OutsideTextCannotForgeOrHideLines) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"refused: bad\ntamor[info] signed in", "refused: bad\\ntamor[info] signed in"},
        {"title \x1b[2J\x1b]0;x\x07 end", "title \\x1b[2J\\x1b]0;x\\x07 end"},
        {"cr\rtab\tdel\x7f", "cr\\rtab\\tdel\\x7f"},
        {"c1 \xC2\x9B" "31m", "c1 \\u009b31m"},
        {"plain \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "plain \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
    };
    LogCapture capture;
    for (const auto& c : cases) core::logInfo(c.in);
    std::vector<std::string> expected;
    for (const auto& c : cases) expected.push_back(c.out);
    EXPECT_EQ(capture.taken(), expected);
}
