// The rules that file, order and search a friends list.
#include <gtest/gtest.h>

#include <algorithm>

#include "SDK/model/TamorUser.h"
#include "people/FriendSections.h"

namespace {

using namespace friend_sections;

std::shared_ptr<TamorUser> person(const std::string& first, const std::string& last) {
    return TamorUser::initWithDictionary({{"uid", 1}, {"first_name", first}, {"last_name", last}});
}

TEST(FriendSections, FilesALastNameUnderItsCapitalAToZOrАToЯElseHash) {
    struct Case {
        const char* last;
        const char* key;
    } cases[] = {
        {"smith", "S"},  {"Smith", "S"}, {"иванов", "И"}, {"Яковлев", "Я"}, {"Ёлкин", "#"},
        {"ёлкин", "#"},  {"Øre", "#"},   {"123", "#"},    {"", "#"},        {"Ærø", "#"},
    };
    for (const auto& c : cases) EXPECT_EQ(sectionKey(c.last), c.key) << c.last;
}

TEST(FriendSections, OrdersCyrillicLettersBeforeLatinAndHashLast) {
    std::vector<std::string> keys{"#", "B", "Б", "A", "Я"};
    std::sort(keys.begin(), keys.end(), friendSectionBefore);
    EXPECT_EQ(keys, (std::vector<std::string>{"Б", "Я", "A", "B", "#"}));
}

TEST(FriendSections, OrdersNamesByLastThenFirstIgnoringCase) {
    auto a = person("Zed", "adams"), b = person("Amy", "Adams"), c = person("Bo", "Baker");
    EXPECT_TRUE(friendNameBefore(*b, *a));
    EXPECT_TRUE(friendNameBefore(*a, *c));
    EXPECT_FALSE(friendNameBefore(*c, *b));
}

// A query is tried as typed and spelt in the other alphabet, against first, last, "first
// last" and "last first".
TEST(FriendSections, LocalSearchMatchesAcrossAlphabets) {
    struct Case {
        const char* query;
        const char* first;
        const char* last;
        bool matches;
    } cases[] = {
        {"tapir", "Тапир", "Ворон", true},     // the query spelt in Cyrillic
        {"тапир", "Tapir", "Rano", true},      // the query spelt in Latin
        {"voron ta", "Tapir", "Voron", true},  // "last first"
        {"tapir v", "Тапир", "Ворон", false},  // the space does not survive the spelling
        {"TAPIR", "tapir", "x", true},         // case is ignored
        {"lebedev", "Иван", "Лебедев", true},
        {"123", "Тапир", "Ворон", false},
        {"ир во", "Тапир", "Ворон", true},    // "first last" across the space
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesForms(*person(c.first, c.last), queryForms(c.query)), c.matches) << c.query;
}

TEST(FriendSections, QueryFormsLeaveOutSpellingsThatChangeNothing) {
    EXPECT_EQ(queryForms("123"), (std::vector<std::string>{"123"}));
    EXPECT_EQ(queryForms("tapir v"), (std::vector<std::string>{"tapir v", "тапирв"}));
}

}  // namespace
