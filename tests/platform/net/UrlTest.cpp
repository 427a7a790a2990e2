#include <gtest/gtest.h>

#include "platform/core/MimeType.h"
#include "platform/net/Response.h"
#include "platform/net/Url.h"

TEST(Url, ResolvesReferencesAgainstABase) {
    struct Case {
        const char* ref;
        const char* base;
        const char* expected;
    } cases[] = {
        {"", "http://h/a/b?q=1", "http://h/a/b?q=1"},
        {"method/users.get", "https://api.h/", "https://api.h/method/users.get"},
        {"c", "http://h/a/b", "http://h/a/c"},
        {"/x?y=1", "http://h/a/b", "http://h/x?y=1"},
        {"../c", "http://h/a/b/d", "http://h/a/c"},
        {"./c/./d/../e", "http://h/a/", "http://h/a/c/e"},
        {"//other/p", "https://h/a", "https://other/p"},
        {"http://x/y", "http://h/a", "http://x/y"},
        {"?q", "http://h/a/b", "http://h/a/b?q"},
        {"c", "http://h", "http://h/c"},
    };
    for (const auto& c : cases) EXPECT_EQ(net::url::resolve(c.ref, c.base), c.expected) << c.ref << " against " << c.base;
}

TEST(Url, FilePathsAndExtensions) {
    EXPECT_EQ(net::url::filePath("file:///tmp/a%20b.JPG"), "/tmp/a b.JPG");
    EXPECT_EQ(net::url::pathExtension("file:///tmp/a%20b.JPG"), "jpg");
    EXPECT_EQ(net::url::pathExtension("http://h/p.json?x=a.png"), "json");
    EXPECT_EQ(net::url::pathExtension("http://h/.hidden"), "");
    EXPECT_FALSE(net::url::filePath("http://h/a"));
    EXPECT_EQ(net::url::filePath(net::url::fileURLWithPath("/tmp/x y%.mp4")), "/tmp/x y%.mp4");
}

TEST(MimeType, KnownExtensionsAnyCaseUnknownGiveNothing) {
    EXPECT_EQ(core::mimeTypeForExtension("jpg"), "image/jpeg");
    EXPECT_EQ(core::mimeTypeForExtension("JPEG"), "image/jpeg");
    EXPECT_EQ(core::mimeTypeForExtension(".png"), "image/png");
    EXPECT_EQ(core::mimeTypeForExtension("mp4"), "video/mp4");
    EXPECT_EQ(core::mimeTypeForExtension("mp3"), "audio/mpeg");
    EXPECT_EQ(core::mimeTypeForExtension("qqq"), "");
    EXPECT_EQ(core::mimeTypeForExtension(""), "");
}

TEST(Response, ParsesContentType) {
    net::Response r;
    r.parseContentType("Application/JSON ; foo=bar; charset=\"UTF-8\"");
    EXPECT_EQ(r.mimeType, "application/json");
    EXPECT_EQ(r.textEncodingName, "utf-8");
    r.parseContentType("text/html");
    EXPECT_EQ(r.textEncodingName, "");
}
