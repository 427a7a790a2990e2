#pragma once
// A link inside a display text that is not detected from the text itself but given with it:
// a mention of a member or group (a relative URL such as "id5" or "club7") or a hashtag (its
// text in stringUrl). Ranges count UTF-16 units of the text the link belongs to.
#include <cstdint>
#include <string>

#include "platform/core/Utf16.h"

struct FastAttributedStringCustomLink {
    // The text-checking type of a link.
    static constexpr std::uint64_t kLinkResultType = 32;

    std::string url;
    std::string stringUrl;
    core::utf16::Range range;
    std::uint64_t resultType = kLinkResultType;

    bool operator==(const FastAttributedStringCustomLink&) const = default;
};
