#include <gtest/gtest.h>

#include "platform/core/Utf16.h"

namespace u = core::utf16;

TEST(Utf16, LengthsCountCodeUnits) {
    struct Case {
        const char* text;
        size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"hello", 5},
        {"Привет", 6},               // Cyrillic: 2 bytes, 1 unit each
        {"a😀b", 4},                  // emoji outside the BMP: a surrogate pair
        {"e\xCC\x81", 2},            // e + combining acute: two units
        {"👍🏽", 4},                   // emoji with a skin-tone modifier
        {"\xFF\xFE", 2},             // invalid bytes count one each
        {"\xE2\x82", 2},             // truncated sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(u::length(c.text), c.units);
        EXPECT_EQ(u::toUtf16(c.text).size(), c.units);
    }
}

TEST(Utf16, OffsetsAndSubstringsRoundTrip) {
    std::string s = "Да😀нет";
    EXPECT_EQ(u::byteOffset(s, 2), 4u);
    EXPECT_EQ(u::byteOffset(s, 3), 4u);  // inside the pair: start of the emoji
    EXPECT_EQ(u::byteOffset(s, 4), 8u);
    EXPECT_EQ(u::byteOffset(s, 100), s.size());
    EXPECT_EQ(u::unitIndex(s, 8), 4u);
    EXPECT_EQ(u::unitIndex(s, 5), 2u);   // inside the emoji's bytes
    EXPECT_EQ(u::substr(s, 2, 2), "😀");
    EXPECT_EQ(u::substr(s, 4), "нет");
    EXPECT_EQ(u::substr(s, u::Range{0, 2}), "Да");
    EXPECT_EQ(u::substr(s, 10, 5), "");
    EXPECT_EQ(u::fromUtf16(u::toUtf16(s)), s);
    EXPECT_EQ(u::fromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
