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
