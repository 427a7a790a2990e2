#pragma once
// Finds web addresses and phone numbers in text, in the order they appear. Stateless after
// construction, so one detector may be used from any number of threads at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Utf16.h"

namespace core {

class DataDetector {
public:
    // Result kinds, usable together as a mask.
    static constexpr std::uint64_t Link = 1ull << 5;
    static constexpr std::uint64_t PhoneNumber = 1ull << 11;

    struct Match {
        std::uint64_t type = 0;
        utf16::Range range;       // in UTF-16 units of the text
        std::string url;          // links: the address, with "http://" or "mailto:" added when the text has no scheme
        std::string phoneNumber;  // phone numbers: the matched text as it stands
    };

    explicit DataDetector(std::uint64_t types) : types_(types) {}
    std::uint64_t types() const { return types_; }

    std::vector<Match> matches(std::string_view text) const;

private:
    std::uint64_t types_;
};

}  // namespace core
