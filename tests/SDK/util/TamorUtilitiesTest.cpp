#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <set>

#include "SDK/util/TamorUtilities.h"

namespace {

using Link = FastAttributedStringCustomLink;

Link urlLink(std::string url, std::size_t location, std::size_t length) {
    Link l;
    l.url = std::move(url);
    l.range = {location, length};
    return l;
}

Link tagLink(std::string tag, std::size_t location, std::size_t length) {
    Link l;
    l.stringUrl = std::move(tag);
    l.range = {location, length};
    return l;
}

TEST(TamorUtilitiesTest, ReplaceHTMLSymbols) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    } cases[] = {
        {"", std::nullopt},
        {"a &amp; b<br>c<br/>d", "a & b\nc\nd"},
        {"&lt;br&gt; and &lt;br/&gt;", "\n and \n"},  // decoded first, so escaped breaks break too
        {"&#1055;&#x440;&#X438;", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"&amp;lt;", "&lt;"},  // one level only
        {"&quot;&apos;&nbsp;&copy;&hellip;", "\"'\xC2\xA0\xC2\xA9\xE2\x80\xA6"},
        {"&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8"},  // two code points
        {"&unknown; &amp &#; &#x; &", "&unknown; &amp &#; &#x; &"},
        {"&#0;&#xD800;&#99999999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(TamorUtilities::replaceHTMLSymbols(c.in), c.out) << c.in;
    EXPECT_EQ(TamorUtilities::replaceHTMLSymbolsWithBr("x<br>&amp;", false), "x<br>&");
}

TEST(TamorUtilitiesTest, Md5AndGuid) {
    EXPECT_EQ(TamorUtilities::GetMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(TamorUtilities::GetMD5Hash(std::string_view("abc\0def", 7)), TamorUtilities::GetMD5Hash("abc"));
    EXPECT_EQ(TamorUtilities::GetMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");

    std::set<std::string> guids;
    for (int i = 0; i < 20; ++i) {
        std::string g = TamorUtilities::generateGUID();
        EXPECT_EQ(g.size(), 36u);
        EXPECT_EQ(g[8], '-');
        guids.insert(g);
    }
    EXPECT_EQ(guids.size(), 20u);
}

TEST(TamorUtilitiesTest, ParseUsersAndGroups) {
    struct Case {
        const char* in;
        const char* out;
        std::vector<Link> links;
    } cases[] = {
        {"Hi [id5|Ann], see [club7|Cats]", "Hi Ann, see Cats", {urlLink("id5", 3, 3), urlLink("club7", 12, 4)}},
        {"[id5:bp-1_2|Ann] wrote", "Ann wrote", {urlLink("id5", 0, 3)}},
        {"#tag,", "#tag,", {tagLink("#tag,", 0, 5)}},
        {"[id5] stays", "[id5] stays", {}},
        {"#a [id3|C] #b", "#a C #b", {tagLink("#a", 0, 2), urlLink("id3", 3, 1), tagLink("#b", 5, 2)}},
        {"[id9|A|B]", "A", {urlLink("id9", 0, 1)}},  // further parts are dropped
        // Ranges count UTF-16 units: Cyrillic letters are one each, the emoji two.
        {"Привет [id1|Анна] #тег", "Привет Анна #тег", {urlLink("id1", 7, 4), tagLink("#тег", 12, 4)}},
        {"😀 [id2|Bo]", "😀 Bo", {urlLink("id2", 3, 2)}},
        // The name runs to the first closing bracket; what is left is no mention.
        {"[id1|[id2|x]]", "[id2]", {urlLink("id1", 0, 4)}},
        // The scan stays in place after a replacement, so a mention the name reveals is read.
        {"[id1|[club2]|B]", "B", {urlLink("id1", 0, 6), urlLink("club2", 0, 1)}},
    };
    for (const auto& c : cases) {
        std::vector<Link> links;
        EXPECT_EQ(TamorUtilities::parseUsersAndGroupsToArray(c.in, &links), c.out) << c.in;
        EXPECT_EQ(links, c.links) << c.in;
        EXPECT_EQ(TamorUtilities::parseUsersAndGroupsToArray(c.in, nullptr), c.out) << c.in;
    }
}

TEST(TamorUtilitiesTest, Transliteration) {
    struct Case {
        const char* in;
        bool toRus;
        const char* out;
    } cases[] = {
        {"privet", true, "привет"},
        {"Привет мир", false, "rivetmir"},  // capitals and blanks have no spelling
        {"щука ёж", false, "schukayozh"},
        {"съесть", false, "cect'"},  // с is "c"; ъ spells as nothing
        {"e y ' c", true, "ейьс"},     // first entry wins; blanks dropped
        {"yo zh sch", true, "йозхсх"},  // only one-letter spellings match
        {"x w q", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TamorUtilities::translitStringToRus(c.in, c.toRus), c.out) << c.in;
}

TEST(TamorUtilitiesTest, PhotoSourceByQuality) {
    using S = TamorUtilities::PhotoSources;
    const S all{"big", "xbig", "xxbig", "xxxbig"};
    const S bigAndXbig{"big", "xbig", "", ""};
    const S bigAndXxxbig{"big", "", "", "xxxbig"};
    const S bigOnly{"big", "", "", ""};
    struct Case {
        S sources;
        int quality;
        bool older;
        const char* out;
    } cases[] = {
        {all, 0, false, "big"},       {all, 7, false, "big"},       {all, -1, true, "big"},
        {all, 2, false, "xxxbig"},    {all, 2, true, "xxbig"},      {all, 1, false, "xxbig"},
        {all, 1, true, "xbig"},       {bigAndXbig, 2, false, "xbig"}, {bigAndXbig, 2, true, "xbig"},
        {bigAndXbig, 1, false, "xbig"}, {bigOnly, 2, false, "big"},  {bigOnly, 1, true, "big"},
        // The picked size is missing and nothing between it and src_big exists.
        {bigAndXxxbig, 1, false, "big"}, {bigAndXxxbig, 2, true, "big"}, {bigAndXxxbig, 2, false, "xxxbig"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TamorUtilities::chooseSourceWithQuality(c.sources, c.quality, c.older), c.out)
            << c.quality << " " << c.older;

    for (auto [machine, older] : {std::pair{"iPad1,1", true}, {"iPhone2,1", true}, {"iPod3,1", true},
                                  {"iPod4,1", true}, {"iPhone3,1", false}, {"iPad2,1", false}})
        EXPECT_EQ(TamorUtilities::isOlderDevice(machine), older) << machine;
    // The hardware the client runs on, as the system names it.
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(TamorUtilities::machineName(), names.machine);
    EXPECT_FALSE(TamorUtilities::isOlderDevice(TamorUtilities::machineName()));
}

}  // namespace
