#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Json.h"

using core::Json;

TEST(Json, ConversionsReadValuesTheWayTheServiceDictionariesWereRead) {
    struct Case {
        const char* json;
        std::int64_t i;
        double d;
        bool b;
        const char* s;
    };
    const Case cases[] = {
        {"5", 5, 5, true, "5"},
        {"\"5\"", 5, 5, true, "5"},
        {"\" -12abc\"", -12, -12, true, " -12abc"},
        {"\"\"", 0, 0, false, ""},
        {"\"abc\"", 0, 0, false, "abc"},
        {"\"yes\"", 0, 0, true, "yes"},
        {"\"0\"", 0, 0, false, "0"},
        {"1.9", 1, 1.9, true, "1.9"},
        {"-1.9", -1, -1.9, true, "-1.9"},
        {"true", 1, 1, true, "1"},
        {"false", 0, 0, false, "0"},
        {"null", 0, 0, false, ""},
        {"[1,2]", 0, 0, false, ""},
        {"{\"a\":1}", 0, 0, false, ""},
        {"1e300", std::numeric_limits<std::int64_t>::max(), 1e300, true, "1e+300"},
        {"18446744073709551615", std::numeric_limits<std::int64_t>::max(), 18446744073709551615.0, true,
         "18446744073709551615"},
        {"\"99999999999999999999999\"", std::numeric_limits<std::int64_t>::max(), 1e23, true,
         "99999999999999999999999"},
        {"2000000005", 2000000005, 2000000005, true, "2000000005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Json v = Json::parse(c.json);
        EXPECT_EQ(core::jsonToInt64(v), c.i);
        EXPECT_DOUBLE_EQ(core::jsonToDouble(v), c.d);
        EXPECT_EQ(core::jsonToBool(v), c.b);
        EXPECT_EQ(core::jsonToString(v), c.s);
    }
}

TEST(Json, AbsentIsApartFromNullAndWrongKindsAreRefused) {
    Json obj = Json::parse(R"({"n": null, "s": "x", "a": [1], "o": {}, "num": "42", "neg": "-3", "t": "x1"})");
    EXPECT_TRUE(core::jsonHas(obj, "n"));
    EXPECT_FALSE(core::jsonHasValue(obj, "n"));
    EXPECT_FALSE(core::jsonHas(obj, "missing"));
    EXPECT_EQ(core::jsonInt(obj, "missing", 9), 9);
    EXPECT_EQ(core::jsonInt(obj, "n", 9), 0);
    EXPECT_EQ(core::jsonStringIf(obj, "s"), "x");
    EXPECT_EQ(core::jsonStringIf(obj, "num"), "42");
    EXPECT_FALSE(core::jsonStringIf(obj, "a"));
    EXPECT_TRUE(core::jsonArrayIf(obj, "a"));
    EXPECT_FALSE(core::jsonArrayIf(obj, "o"));
    EXPECT_TRUE(core::jsonObjectIf(obj, "o"));
    EXPECT_EQ(core::jsonNumberIf(obj, "num"), 42);
    EXPECT_EQ(core::jsonNumberIf(obj, "neg"), -3);
    EXPECT_FALSE(core::jsonNumberIf(obj, "t"));
    EXPECT_FALSE(core::jsonNumberIf(obj, "n"));
    Json notObject = Json::array();
    EXPECT_EQ(core::jsonInt(notObject, "x"), 0);
    EXPECT_FALSE(core::jsonParse("{broken"));
    EXPECT_EQ(core::jsonParse("[1]")->size(), 1u);
}

TEST(Json, IntClampsToItsRange) {
    EXPECT_EQ(core::jsonToInt(Json(5000000000LL)), std::numeric_limits<int>::max());
    EXPECT_EQ(core::jsonToInt(Json(-5000000000LL)), std::numeric_limits<int>::min());
}

TEST(Json, NestingDeeperThanAnyRealAnswerIsRefusedWithoutRecursion) {
    auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    // A million levels would end a recursive reader's stack at once.
    EXPECT_FALSE(core::jsonParse(nested(1000000, '[', ']')));
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    objects += "1" + std::string(100000, '}');
    EXPECT_FALSE(core::jsonParse(objects));
    EXPECT_TRUE(core::jsonParse(nested(core::kJsonMaxDepth, '[', ']')));
    EXPECT_FALSE(core::jsonParse(nested(core::kJsonMaxDepth + 1, '[', ']')));
    // Brackets inside strings are text, not nesting; an escaped quote does not end the string.
    EXPECT_EQ(core::jsonNestingDepth(R"({"t":"[[[[\"[[[["})"), 1);
}

TEST(Json, BrokenCharactersAreMendedWhereTheyStand) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\"a\xff\"", "\"a\xEF\xBF\xBD\""},                      // a stray byte
        {"\"\xC3\"", "\"\xEF\xBF\xBD\""},                        // a cut sequence
        {"\"\xED\xA0\x80\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate in UTF-8
        {R"("\ud83d!")", R"("\uFFFD!")"},                       // a lone high half
        {R"("\ude00")", R"("\uFFFD")"},                         // a lone low half
        {R"("\ud83d\ude00")", R"("\ud83d\ude00")"},             // a whole pair stays
        {R"("\\ud83d")", R"("\\ud83d")"},                       // an escaped backslash, not an escape
        {"\"ok \xF0\x9F\x98\x80\"", "\"ok \xF0\x9F\x98\x80\""},  // valid text is untouched
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::jsonRepairText(c.in), c.out) << c.in;
        EXPECT_TRUE(core::jsonParse(core::jsonRepairText(c.in))) << c.in;
    }
}
