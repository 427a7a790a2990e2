#include <gtest/gtest.h>

#include "platform/core/DataDetector.h"

using core::DataDetector;
using Range = core::utf16::Range;

namespace {

struct Expected {
    std::uint64_t type;
    Range range;
    std::string value;  // url for links, the number for phones
};

std::vector<Expected> detect(const std::string& text, std::uint64_t types = DataDetector::Link | DataDetector::PhoneNumber) {
    std::vector<Expected> out;
    for (auto& m : DataDetector(types).matches(text))
        out.push_back({m.type, m.range, m.type == DataDetector::Link ? m.url : m.phoneNumber});
    return out;
}

void expectMatches(const std::string& text, const std::vector<Expected>& want) {
    SCOPED_TRACE(text);
    auto got = detect(text);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        EXPECT_EQ(got[i].range, want[i].range) << i;
        EXPECT_EQ(got[i].value, want[i].value) << i;
    }
}

constexpr auto L = DataDetector::Link;
constexpr auto P = DataDetector::PhoneNumber;

}  // namespace

TEST(DataDetector, FindsWebAddressesInTheirForms) {
    expectMatches("see http://example.com/a?b=1.", {{L, {4, 24}, "http://example.com/a?b=1"}});
    expectMatches("HTTPS://Example.COM", {{L, {0, 19}, "HTTPS://Example.COM"}});
    expectMatches("go to www.site.org, now", {{L, {6, 12}, "http://www.site.org"}});
    expectMatches("tamor.ru/id5 and mail@tamor.ru", {{L, {0, 12}, "http://tamor.ru/id5"}, {L, {17, 13}, "mailto:mail@tamor.ru"}});
    expectMatches("(wiki: http://en.org/A_(b))", {{L, {7, 19}, "http://en.org/A_(b)"}});
    expectMatches("сайт пример.рф!", {{L, {5, 9}, "http://пример.рф"}});
    expectMatches("host:8080/x", {});  // no known domain
    expectMatches("example.com:8080/x y", {{L, {0, 18}, "http://example.com:8080/x"}});
    // Not addresses: file names, abbreviations, numbers, a word glued before the dot.
    expectMatches("readme.txt e.g. 3.14 т.е. x.y", {});
}

TEST(DataDetector, FindsPhoneNumbersButNotDatesOrShortNumbers) {
    expectMatches("call +7 (912) 345-67-89 today", {{P, {5, 18}, "+7 (912) 345-67-89"}});
    expectMatches("8 800 555 35 35", {{P, {0, 15}, "8 800 555 35 35"}});
    expectMatches("89123456789", {{P, {0, 11}, "89123456789"}});
    expectMatches("tel 555-1234.", {{P, {4, 8}, "555-1234"}});
    expectMatches("on 12.05.2013 at 10:30, room 123456, 2013-05-12", {});
    expectMatches("id123456789 and 1234567890123456789", {});  // glued to a word; too long
}

TEST(DataDetector, RangesCountUtf16UnitsAndTheMaskFilters) {
    // Cyrillic is one unit per letter, the emoji two.
    std::string text = "Смотри 😀 ya.ru и звони 89001234567";
    expectMatches(text, {{L, {10, 5}, "http://ya.ru"}, {P, {24, 11}, "89001234567"}});
    EXPECT_EQ(detect(text, DataDetector::Link).size(), 1u);
    EXPECT_EQ(detect(text, DataDetector::PhoneNumber).size(), 1u);
    EXPECT_TRUE(detect(text, 0).empty());
    // Broken bytes are one unit each and never end a scan early.
    expectMatches("\xFF\xFE ya.ru", {{L, {3, 5}, "http://ya.ru"}});
}
