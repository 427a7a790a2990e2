#pragma once
// Reads the people of a vCard file (versions 2.1, 3.0 and 4.0): each card's formatted name and
// its telephone values in file order. Strict by design: text that is not a well-formed run of
// cards (a card left open, a nested card, a line outside a card or without a value, an unknown
// version, bytes that are not UTF-8) is refused as a whole with a reason, never half-read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct VCardPerson {
    std::string name;                 // FN, unescaped; may be empty
    std::vector<std::string> phones;  // TEL values as written (a "tel:" URI prefix removed)
};

// The people in file order, or nullopt with error set to what made the text unreadable.
std::optional<std::vector<VCardPerson>> parseVCards(std::string_view text, std::string& error);

}  // namespace core
