#include "SDK/util/HtmlEntities.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Utf16.h"

namespace tamor::html {
namespace {

// Longest name in the table is 31 characters; anything longer cannot match.
constexpr std::size_t kMaxNameLength = 32;

const char* findNamed(std::string_view name) {
    const NamedEntity* begin = kNamedEntities;
    const NamedEntity* end = kNamedEntities + kNamedEntityCount;
    auto it = std::lower_bound(begin, end, name,
                               [](const NamedEntity& e, std::string_view n) { return std::string_view(e.name) < n; });
    if (it != end && std::string_view(it->name) == name) return it->value;
    return nullptr;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Decodes the reference that starts at text[i] == '&'. On success appends the character(s)
// and returns the length consumed; returns 0 when there is no complete reference there.
std::size_t decodeAt(std::string_view text, std::size_t i, std::string& out) {
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '#') {
        ++j;
        bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
        if (hex) ++j;
        std::size_t digitsStart = j;
        std::uint32_t value = 0;
        bool tooBig = false;
        while (j < text.size() && (hex ? isHex(text[j]) : (text[j] >= '0' && text[j] <= '9'))) {
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(hex ? hexValue(text[j]) : text[j] - '0');
            if (value > 0x10FFFF) {
                tooBig = true;
                value = 0x110000;  // keeps the arithmetic bounded while the digits run on
            }
            ++j;
        }
        if (j == digitsStart || j >= text.size() || text[j] != ';') return 0;
        bool invalid = tooBig || value == 0 || (value >= 0xD800 && value <= 0xDFFF);
        core::utf16::append(out, invalid ? U'\uFFFD' : static_cast<char32_t>(value));
        return j + 1 - i;
    }
    std::size_t nameStart = j;
    while (j < text.size() && j - nameStart <= kMaxNameLength &&
           ((text[j] >= 'a' && text[j] <= 'z') || (text[j] >= 'A' && text[j] <= 'Z') || (text[j] >= '0' && text[j] <= '9')))
        ++j;
    if (j == nameStart || j >= text.size() || text[j] != ';') return 0;
    const char* value = findNamed(text.substr(nameStart, j - nameStart));
    if (!value) return 0;
    out += value;
    return j + 1 - i;
}

}  // namespace

std::string unescapeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        std::size_t used = decodeAt(text, amp, out);
        if (used == 0) {
            out += '&';
            i = amp + 1;
        } else {
            i = amp + used;
        }
    }
    return out;
}

}  // namespace tamor::html
