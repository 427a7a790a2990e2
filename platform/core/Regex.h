#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Utf16.h"

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace core {

// A regular expression in ICU syntax (Unicode classes: \w matches Cyrillic letters),
// compiled once and matched against UTF-8 text. Ranges are in UTF-16 units of that text, as
// everywhere else the system counts characters. Immutable and cheap to copy; one Regex may
// be used from any number of threads.
class Regex {
public:
    enum Option : unsigned {
        CaseInsensitive = 1u << 0,
        AnchorsMatchLines = 1u << 1,         // ^ and $ at every line
        DotMatchesLineSeparators = 1u << 2,
    };

    struct Match {
        utf16::Range range;
        // One entry per capture group (group 1 first); nullopt for a group that took no part.
        std::vector<std::optional<utf16::Range>> groups;
    };

    // nullopt for a pattern ICU rejects; error (when given) then says why and where.
    static std::optional<Regex> compile(std::string_view pattern, unsigned options = 0, Error* error = nullptr);

    const std::string& pattern() const { return pattern_; }

    std::vector<Match> matches(std::string_view text) const;
    std::optional<Match> firstMatch(std::string_view text) const;
    // Every match replaced by the template, where "$1" stands for group 1 and "\$" for "$".
    // A template naming a group the pattern lacks is an error: the text comes back unchanged.
    std::string replace(std::string_view text, std::string_view replacement, Error* error = nullptr) const;

private:
    Regex(std::string pattern, std::shared_ptr<const icu::RegexPattern> compiled);

    std::string pattern_;
    std::shared_ptr<const icu::RegexPattern> compiled_;
};

}  // namespace core
