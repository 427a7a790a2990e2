#include <gtest/gtest.h>

#include "messaging/LinkRouter.h"

namespace {

using Kind = LinkRoute::Kind;

FastAttributedStringCustomLink urlLink(const std::string& url) {
    FastAttributedStringCustomLink link;
    link.url = url;
    return link;
}

LinkRoute expect(Kind kind, std::int64_t id = 0, std::string text = {}, std::string normalized = {}) {
    LinkRoute r;
    r.kind = kind;
    r.id = id;
    r.text = std::move(text);
    r.normalized = std::move(normalized);
    return r;
}

struct Case {
    std::string url;
    LinkRoute route;
};

const LinkHosts kHosts{"https://tamor.example", "old.tamor.example"};

// Every kind of link the router knows, as tapped, in capitals, on the older host and with a
// query part: a "?" sends members, communities and screen names to the browser, never videos.
TEST(LinkRouterTest, EveryLinkKindLandsOnItsRoute) {
    const std::vector<Case> cases = {
        // Mentions: the text itself names the member or community.
        {"id42", expect(Kind::Member, 42)},
        {"club7", expect(Kind::Community, 7)},
        {"event7", expect(Kind::Community, 7)},
        {"public7", expect(Kind::Community, 7)},
        {"idx", expect(Kind::Member, 0)},
        // Members and communities on the web site.
        {"http://tamor.example/id42", expect(Kind::Member, 42)},
        {"HTTP://TAMOR.EXAMPLE/ID42", expect(Kind::Member, 42)},
        {"http://old.tamor.example/id42", expect(Kind::Member, 42)},
        {"http://tamor.example/id42?ref=x", expect(Kind::Browser, 0, "https://tamor.example/id42?ref=x")},
        {"http://tamor.example/club7", expect(Kind::Community, 7)},
        {"http://tamor.example/public7", expect(Kind::Community, 7)},
        {"http://tamor.example/event99", expect(Kind::Community, 99)},
        {"https://Old.Tamor.Example/Club7", expect(Kind::Community, 7)},
        {"http://tamor.example/club7?x", expect(Kind::Browser, 0, "https://tamor.example/club7?x")},
        // Wall posts, photos, topics, pages, notes and documents: the browser, with T as tapped.
        {"http://tamor.example/wall-1_2", expect(Kind::Browser, 0, "https://tamor.example/wall-1_2")},
        {"http://tamor.example/photo-1_2", expect(Kind::Browser, 0, "https://tamor.example/photo-1_2")},
        {"http://tamor.example/albums-5", expect(Kind::Browser, 0, "https://tamor.example/albums-5")},
        {"http://tamor.example/topic-1_2", expect(Kind::Browser, 0, "https://tamor.example/topic-1_2")},
        {"http://tamor.example/page-1_2", expect(Kind::Browser, 0, "https://tamor.example/page-1_2")},
        {"http://tamor.example/note1_2", expect(Kind::ScreenName, 0, "note1_2", "https://tamor.example/note1_2")},
        {"http://tamor.example/doc1_2", expect(Kind::ScreenName, 0, "doc1_2", "https://tamor.example/doc1_2")},
        {"http://tamor.example/docs", expect(Kind::Browser, 0, "https://tamor.example/docs")},
        {"http://tamor.example/app123", expect(Kind::Browser, 0, "https://tamor.example/app123")},
        {"http://tamor.example/audio", expect(Kind::Browser, 0, "https://tamor.example/audio")},
        {"http://TAMOR.example/Feed?section=x", expect(Kind::Browser, 0, "https://tamor.example/Feed?section=x")},
        // Videos: a reference shows the video, also with a query part; anything else browses.
        {"http://tamor.example/video-20_456", expect(Kind::Video, 0, "-20_456")},
        {"http://tamor.example/VIDEO-20_456?list=1", expect(Kind::Video, 0, "-20_456")},
        {"http://old.tamor.example/video5_6", expect(Kind::Video, 0, "5_6")},
        {"http://tamor.example/videos", expect(Kind::Browser, 0, "https://tamor.example/videos")},
        // Hashtags keep their "#".
        {"#Summer", expect(Kind::NewsSearch, 0, "#Summer")},
        // Screen names are lowercased; a query part sends them to the browser. A name that merely
        // begins with a word of the ids is a name.
        {"http://tamor.example/Lake.Club", expect(Kind::ScreenName, 0, "lake.club", "https://tamor.example/lake.club")},
        {"http://tamor.example/Lake.Club?w=1", expect(Kind::Browser, 0, "https://tamor.example/Lake.Club?w=1")},
        {"http://tamor.example/a/b", expect(Kind::ScreenName, 0, "a/b", "https://tamor.example/a/b")},
        {"http://tamor.example/clubhouse", expect(Kind::ScreenName, 0, "clubhouse", "https://tamor.example/clubhouse")},
        {"http://tamor.example/idealist", expect(Kind::ScreenName, 0, "idealist", "https://tamor.example/idealist")},
        {"http://tamor.example/events", expect(Kind::ScreenName, 0, "events", "https://tamor.example/events")},
        {"http://tamor.example/publicity", expect(Kind::ScreenName, 0, "publicity", "https://tamor.example/publicity")},
        // The site's "www." and "m." names, of the host and of the older host, are the site.
        {"https://www.tamor.example/id42", expect(Kind::Member, 42)},
        {"https://m.tamor.example/club7", expect(Kind::Community, 7)},
        {"http://www.old.tamor.example/Blog/Post", expect(Kind::ScreenName, 0, "blog/post", "https://tamor.example/blog/post")},
        {"https://m.tamor.example/feed?x=1", expect(Kind::Browser, 0, "https://tamor.example/feed?x=1")},
        // Mail goes to the system, telephone numbers to the confirmation.
        {"mailto:ann@mail.example", expect(Kind::System, 0, "mailto:ann@mail.example")},
        {"tel://+15550123", expect(Kind::Phone, 0, "+15550123")},
        // Other sites.
        {"http://elsewhere.example/id42", expect(Kind::Browser, 0, "http://elsewhere.example/id42")},
        {"http://tamor.example", expect(Kind::Browser, 0, "https://tamor.example")},
        // Other hosts of the site's domain are other sites: no page, member or community.
        {"https://calendar.tamor.example/e/42", expect(Kind::Browser, 0, "https://calendar.tamor.example/e/42")},
        {"http://shop.tamor.example/id42", expect(Kind::Browser, 0, "http://shop.tamor.example/id42")},
        {"http://blog.tamor.example/club7", expect(Kind::Browser, 0, "http://blog.tamor.example/club7")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routeLink(urlLink(c.url), kHosts, true), c.route) << c.url;
    }
}

TEST(LinkRouterTest, IgnoresOtherTypesEmptyLinksAndPhonesOnOtherDevices) {
    auto typed = urlLink("id42");
    typed.resultType = 1;
    EXPECT_EQ(routeLink(typed, kHosts, true).kind, Kind::None);
    EXPECT_EQ(routeLink(FastAttributedStringCustomLink{}, kHosts, true).kind, Kind::None);
    EXPECT_EQ(routeLink(urlLink("tel://5550123"), kHosts, false).kind, Kind::None);

    FastAttributedStringCustomLink hashtag;
    hashtag.stringUrl = "#tag";
    EXPECT_EQ(routeLink(hashtag, kHosts, true), expect(Kind::NewsSearch, 0, "#tag"));
}

// The README's sample configuration, whose web host is written without its scheme and whose
// older host is the tail of the web host: only a whole host name is read as the older one.
TEST(LinkRouterTest, TheOlderHostIsReplacedOnlyAsAWholeHostName) {
    const LinkHosts sample{"www.site.example", "site.example"};
    const std::vector<Case> cases = {
        {"http://www.site.example/id42", expect(Kind::Member, 42)},
        {"http://site.example/id42", expect(Kind::Member, 42)},
        {"https://Site.Example/club7", expect(Kind::Community, 7)},
        {"http://www.site.example/Lake.Club", expect(Kind::ScreenName, 0, "lake.club", "https://www.site.example/lake.club")},
        {"http://site.example/Lake.Club", expect(Kind::ScreenName, 0, "lake.club", "https://www.site.example/lake.club")},
        {"http://m.site.example/id42", expect(Kind::Member, 42)},
        {"http://www.site.example/video-20_456", expect(Kind::Video, 0, "-20_456")},
        {"http://site.example/video-20_456", expect(Kind::Video, 0, "-20_456")},
        // Other hosts that merely contain the older name are not the site.
        {"http://site.example.net/id42", expect(Kind::Browser, 0, "http://site.example.net/id42")},
        {"http://notsite.example/someone", expect(Kind::Browser, 0, "http://notsite.example/someone")},
    };
    for (const auto& c : cases) EXPECT_EQ(routeLink(urlLink(c.url), sample, true), c.route) << c.url;
}

// A local service's site speaks plain http on a port: links written with the service's public
// name open there, never as https on that port.
TEST(LinkRouterTest, SitePagesOpenAtTheWebHostWithItsScheme) {
    const LinkHosts local{"http://127.0.0.1:8080", "tamor.example"};
    const std::vector<Case> cases = {
        {"https://tamor.example/blog/why-sleep-matters",
         expect(Kind::ScreenName, 0, "blog/why-sleep-matters", "http://127.0.0.1:8080/blog/why-sleep-matters")},
        {"https://www.tamor.example/wiki/Menu?v=2", expect(Kind::Browser, 0, "http://127.0.0.1:8080/wiki/Menu?v=2")},
        {"https://tamor.example/?q=Hyde+Park", expect(Kind::Browser, 0, "http://127.0.0.1:8080/?q=Hyde+Park")},
        {"http://127.0.0.1:8080/id3", expect(Kind::Member, 3)},
        {"http://127.0.0.1:9090/id3", expect(Kind::Browser, 0, "http://127.0.0.1:9090/id3")},
    };
    for (const auto& c : cases) EXPECT_EQ(routeLink(urlLink(c.url), local, true), c.route) << c.url;
}

// No web host is built in: until the config names one, no address is read as a page of the
// service's site, whatever its path, and the engine starts with none.
TEST(LinkRouterTest, WithoutConfiguredHostsEveryAddressOpensAsItIs) {
    EXPECT_EQ(LinkHosts::configured().webHost, "");
    EXPECT_EQ(LinkHosts::configured().oldWebHost, "");
    for (const char* url : {"http://tamor.example/id42", "http://any.example/club7", "http://any.example/video1_2",
                            "http://any.example/someone", "/id5", "http://any.example/"}) {
        EXPECT_EQ(routeLink(urlLink(url), LinkHosts{}, true), expect(Kind::Browser, 0, url)) << url;
    }
    EXPECT_EQ(routeLink(urlLink("id42"), LinkHosts{}, true).kind, Kind::Member);
    EXPECT_EQ(routeLink(urlLink("tel://5550123"), LinkHosts{}, true).kind, Kind::Phone);
}

TEST(LinkRouterTest, LeadingIntegerReadsWhatANumberParserWould) {
    EXPECT_EQ(leadingInteger("42abc"), 42);
    EXPECT_EQ(leadingInteger("  -20_5"), -20);
    EXPECT_EQ(leadingInteger("x1"), 0);
    EXPECT_EQ(leadingInteger(""), 0);
    EXPECT_EQ(leadingInteger("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
