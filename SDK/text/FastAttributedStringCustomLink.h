#pragma once
// One link inside a prepared text: a detected web address or phone number, or a mention or
// hashtag link made by the mention parser. Ranges count UTF-16 units of the text the link
// belongs to.
#include <cstdint>
#include <string>

#include "platform/core/Utf16.h"

// The kind of link every link of ours carries (web addresses, phone numbers and mentions alike).
inline constexpr std::uint64_t FastAttributedStringLinkResultType = 32;

struct FastAttributedStringCustomLink {
    static constexpr std::uint64_t kLinkResultType = FastAttributedStringLinkResultType;

    // Target of the link; empty when there is none (a phone number that forms no valid URL,
    // a hashtag, which carries stringUrl instead).
    std::string url;
    // Textual target, set by the mention parser for hashtags.
    std::string stringUrl;
    core::utf16::Range range;
    std::uint64_t resultType = FastAttributedStringLinkResultType;

    bool operator==(const FastAttributedStringCustomLink&) const = default;
};
