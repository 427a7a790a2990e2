#include <gtest/gtest.h>

#include "platform/core/Url.h"

using core::EscapeSet;
using core::QueryItem;
using core::Url;

TEST(UrlEscape, QueryValuesKeepOnlyTheServiceSafeSet) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"x y+z/\xC3\xA9", "x%20y%2Bz%2F%C3%A9"},
        {"[1].2", "[1].2"},
        {"-_.'*,AZaz09", "-_.'*,AZaz09"},
        {":/?&=;+!@#$()~", "%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%7E"},
        {"100%", "100%25"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "%D0%9F%D1%80%D0%B8"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"a\nb\"", "a%0Ab%22"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::percentEscape(c.in), c.out) << c.in;
        EXPECT_EQ(core::percentUnescape(c.out), c.in) << c.out;
    }
}

TEST(UrlEscape, WholeUrlsKeepTheirDelimiters) {
    EXPECT_EQ(core::percentEscape("http://h/maps?center=1.5,2&markers=color:black|size:mid# x%",
                                  EscapeSet::url()),
              "http://h/maps?center=1.5,2&markers=color:black%7Csize:mid#%20x%25");
}

TEST(UrlEscape, UnescapingLeavesMalformedEscapesAndPlusAlone) {
    EXPECT_EQ(core::percentUnescape("a+b%2"), "a+b%2");
    EXPECT_EQ(core::percentUnescape("%zz%4"), "%zz%4");
    EXPECT_EQ(core::percentUnescape("%c3%a9%41"), "\xC3\xA9" "A");
}

TEST(UrlQuery, BuildsAndReadsItems) {
    std::vector<QueryItem> items = {{"a[b]", "1"}, {"q", "x y&z=\xC3\xA9"}, {"flag", std::nullopt}, {"e", ""}};
    std::string query = core::buildQuery(items);
    EXPECT_EQ(query, "a[b]=1&q=x%20y%26z%3D%C3%A9&flag&e=");
    EXPECT_EQ(core::parseQuery(query), items);
    EXPECT_TRUE(core::parseQuery("").empty());

    auto url = Url::parse("http://h/?act=a_check&key=k%2B1+2&ts=5&mode");
    ASSERT_TRUE(url);
    std::vector<QueryItem> expected = {{"act", "a_check"}, {"key", "k+1+2"}, {"ts", "5"}, {"mode", std::nullopt}};
    EXPECT_EQ(url->queryItems(), expected);
}

TEST(UrlParse, SplitsComponentsAndPrintsBackAsWritten) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* user;
        const char* password;
        const char* host;
        std::optional<int> port;
        const char* path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };
    const Case cases[] = {
        {"https://us%40er:pa%20ss@Host.example:8443/a/b%20c?x=1&y#frag", "https", "us@er", "pa ss", "Host.example",
         8443, "/a/b%20c", "x=1&y", "frag"},
        {"http://[::1]:80/p", "http", "", "", "::1", 80, "/p", std::nullopt, std::nullopt},
        {"http://host", "http", "", "", "host", std::nullopt, "", std::nullopt, std::nullopt},
        {"http://host:/?", "http", "", "", "host", std::nullopt, "/", "", std::nullopt},
        {"mailto:a@b.c", "mailto", "", "", "", std::nullopt, "a@b.c", std::nullopt, std::nullopt},
        {"tel://+7 (900)", nullptr, nullptr, nullptr, nullptr, std::nullopt, nullptr, std::nullopt, std::nullopt},
        {"/method/users.get?uids=1,2", "", "", "", "", std::nullopt, "/method/users.get", "uids=1,2", std::nullopt},
        {"a[0]=1", "", "", "", "", std::nullopt, "a[0]=1", std::nullopt, std::nullopt},
        {"", "", "", "", "", std::nullopt, "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto url = Url::parse(c.text);
        if (!c.scheme) {
            EXPECT_FALSE(url) << c.text;
            continue;
        }
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->user(), c.user) << c.text;
        EXPECT_EQ(url->password(), c.password) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->port(), c.port) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
        EXPECT_EQ(url->query(), c.query) << c.text;
        EXPECT_EQ(url->fragment(), c.fragment) << c.text;
        EXPECT_EQ(url->string(), c.text);
    }
}

TEST(UrlParse, RejectsWhatCannotStandInAUrl) {
    for (const char* text : {"http://h/a b", "http://h/%zz", "http://h/%4", "http://h:99999/", "http://h:8x/",
                             "http://h/\xD0\x9F", "http://h/a#b#c", "http://[::1/", "http://h/{x}", "http://h/a|b",
                             "ht\ttp://h"}) {
        EXPECT_FALSE(Url::parse(text)) << text;
    }
}

TEST(UrlResolve, FollowsTheStandardReferenceExamples) {
    auto base = Url::parse("http://a/b/c/d;p?q");
    ASSERT_TRUE(base);
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"g;x=1/../y", "http://a/b/c/y"},
    };
    for (const auto& [ref, expected] : cases) {
        auto url = Url::resolve(ref, *base);
        ASSERT_TRUE(url) << ref;
        EXPECT_EQ(url->string(), expected) << ref;
    }
    // A base without a path: the service's API host and a method path.
    auto api = Url::parse("https://api.host:8443");
    EXPECT_EQ(Url::resolve("method/users.get", *api)->string(), "https://api.host:8443/method/users.get");
    EXPECT_EQ(Url::resolve("", *api)->string(), "https://api.host:8443");
    EXPECT_FALSE(Url::resolve("a b", *api));
}

TEST(UrlFile, PathsRoundTripThroughFileUrls) {
    Url url = Url::fromFilePath("/tmp/my file#1.tar.gz");
    EXPECT_EQ(url.string(), "file:///tmp/my%20file%231.tar.gz");
    EXPECT_TRUE(url.isFileUrl());
    EXPECT_EQ(url.decodedPath(), "/tmp/my file#1.tar.gz");
    EXPECT_EQ(url.lastPathComponent(), "my file#1.tar.gz");
    EXPECT_EQ(url.pathExtension(), "gz");
    auto parsed = Url::parse(url.string());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->decodedPath(), "/tmp/my file#1.tar.gz");

    auto web = Url::parse("HTTP://h/dir/.hidden/");
    EXPECT_FALSE(web->isFileUrl());
    EXPECT_EQ(web->lastPathComponent(), ".hidden");
    EXPECT_EQ(web->pathExtension(), "");
}
