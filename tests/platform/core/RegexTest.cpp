#include <gtest/gtest.h>

#include "platform/core/Regex.h"

using core::Regex;
using core::utf16::Range;

TEST(Regex, RangesAreUtf16UnitsOverCyrillicAndEmoji) {
    // "Привет 😀 #тег and #tag2": six Cyrillic letters, a space, a two-unit emoji, a space.
    std::string text = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x98\x80 #\xD1\x82\xD0\xB5\xD0\xB3 and #tag2";
    auto re = Regex::compile("#\\w+");
    ASSERT_TRUE(re);
    auto found = re->matches(text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].range, (Range{10, 4}));
    EXPECT_EQ(core::utf16::substr(text, found[0].range), "#\xD1\x82\xD0\xB5\xD0\xB3");
    EXPECT_EQ(found[1].range, (Range{19, 5}));
    EXPECT_EQ(core::utf16::substr(text, found[1].range), "#tag2");

    auto emoji = Regex::compile("\\x{1F600}")->firstMatch(text);
    ASSERT_TRUE(emoji);
    EXPECT_EQ(emoji->range, (Range{7, 2}));
    EXPECT_FALSE(re->firstMatch("no tags here"));
}

TEST(Regex, GroupsReportTheirRangesOrThatTheyDidNotTakePart) {
    auto video = Regex::compile("/video([-0-9]+)_([0-9]+)");
    auto m = video->firstMatch("http://h/video-20_456?x");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->range, (Range{8, 13}));
    ASSERT_EQ(m->groups.size(), 2u);
    EXPECT_EQ(m->groups[0], (Range{14, 3}));
    EXPECT_EQ(m->groups[1], (Range{18, 3}));

    auto either = Regex::compile("(a)|(b)")->firstMatch("b");
    ASSERT_TRUE(either);
    EXPECT_EQ(either->groups[0], std::nullopt);
    EXPECT_EQ(either->groups[1], (Range{0, 1}));

    auto caseless = Regex::compile("\xD0\xBF\xD1\x80\xD0\xB8", Regex::CaseInsensitive);  // при
    EXPECT_TRUE(caseless->firstMatch("\xD0\x9F\xD0\xA0\xD0\x98"));                       // ПРИ
}

TEST(Regex, ReplacesWithTemplates) {
    EXPECT_EQ(Regex::compile("\n\n+")->replace("a\n\n\n\nb\nc", "\n\n"), "a\n\nb\nc");
    EXPECT_EQ(Regex::compile(" +")->replace("\xD0\xB0   \xD0\xB1  \xF0\x9F\x98\x80", " "),
              "\xD0\xB0 \xD0\xB1 \xF0\x9F\x98\x80");
    EXPECT_EQ(Regex::compile("(\\w+)@(\\w+)")->replace("me@host, you@there", "$2 \\$ $1"),
              "host $ me, there $ you");

    core::Error error;
    EXPECT_EQ(Regex::compile("(x)")->replace("xyz", "$3", &error), "xyz");
    EXPECT_EQ(error.domain(), core::kCoreErrorDomain);
    EXPECT_NE(error.code(), 0);
}

TEST(Regex, AnInvalidPatternIsAnErrorTheCallerSees) {
    for (const char* pattern : {"(unclosed", "[a-", "*x", "a{2,1}"}) {
        core::Error error;
        EXPECT_FALSE(Regex::compile(pattern, 0, &error)) << pattern;
        EXPECT_EQ(error.domain(), core::kCoreErrorDomain) << pattern;
        EXPECT_NE(error.localizedDescription().find("offset"), std::string::npos) << error.localizedDescription();
    }
    EXPECT_FALSE(Regex::compile("("));  // no error object wanted: still no crash
}
