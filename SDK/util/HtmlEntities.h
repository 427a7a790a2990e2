#pragma once
// Decoding of HTML character references: the named ones of the HTML standard and numeric
// ones in decimal or hexadecimal. Used for the display texts the service sends escaped.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamor::html {

struct NamedEntity {
    const char* name;   // without "&" and ";"
    const char* value;  // UTF-8
};

extern const NamedEntity kNamedEntities[];
extern const std::size_t kNamedEntityCount;

// The text with every "&name;", "&#NNN;" and "&#xHHH;" that names a character replaced by
// that character. A reference without its ";", with an unknown name or with no digits is left
// as it stands; a number that names no valid character (zero, a surrogate, past U+10FFFF)
// becomes U+FFFD.
std::string unescapeEntities(std::string_view text);

}  // namespace tamor::html
