#pragma once
// Text is UTF-8 everywhere; where lengths and ranges are counted the original counted UTF-16
// code units. These helpers convert between the two. Invalid UTF-8 bytes count as one unit
// each (as U+FFFD) and are never read past the end.
#include <cstddef>
#include <string>
#include <string_view>

namespace core::utf16 {

struct Range {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

// Number of UTF-16 code units.
std::size_t length(std::string_view utf8);
// Byte offset of the unit index (clamped to the end). An index inside a surrogate pair maps
// to the start of that character.
std::size_t byteOffset(std::string_view utf8, std::size_t unitIndex);
// UTF-16 index of a byte offset (clamped to the end; an offset inside a character maps to
// that character's start).
std::size_t unitIndex(std::string_view utf8, std::size_t byteOffset);
// Substring by UTF-16 units (clamped).
std::string substr(std::string_view utf8, std::size_t unitStart, std::size_t unitLength = std::string::npos);
std::string substr(std::string_view utf8, Range r);

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);

// Decodes one code point at byte i, advancing i; invalid bytes give U+FFFD and advance by one.
char32_t decode(std::string_view utf8, std::size_t& i);
void append(std::string& out, char32_t cp);

}  // namespace core::utf16
