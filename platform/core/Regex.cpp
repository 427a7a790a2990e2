#include "platform/core/Regex.h"

#include <unicode/regex.h>
#include <unicode/utypes.h>

namespace core {
namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    // Through our own decoder, so that invalid bytes count as the rest of the system counts them.
    std::u16string units = utf16::toUtf16(text);
    return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

std::string toUtf8(const icu::UnicodeString& s) {
    return utf16::fromUtf16(std::u16string_view(s.getBuffer(), static_cast<size_t>(s.length())));
}

utf16::Range rangeOf(int32_t start, int32_t end) {
    return {static_cast<size_t>(start), static_cast<size_t>(end - start)};
}

}  // namespace

Regex::Regex(std::string pattern, std::shared_ptr<const icu::RegexPattern> compiled)
    : pattern_(std::move(pattern)), compiled_(std::move(compiled)) {}

std::optional<Regex> Regex::compile(std::string_view pattern, unsigned options, Error* error) {
    uint32_t flags = 0;
    if (options & CaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & AnchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & DotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(fromUtf8(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        if (error) {
            *error = Error(kCoreErrorDomain, status,
                           std::string("invalid regular expression (") + u_errorName(status) + ") at offset " +
                               std::to_string(parseError.offset),
                           {{"pattern", std::string(pattern)}, {"offset", parseError.offset}});
        }
        return std::nullopt;
    }
    return Regex(std::string(pattern), std::move(compiled));
}

std::vector<Regex::Match> Regex::matches(std::string_view text) const {
    std::vector<Match> out;
    icu::UnicodeString input = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled_->matcher(input, status));
    if (U_FAILURE(status)) return out;
    int32_t groups = m->groupCount();
    while (m->find(status) && U_SUCCESS(status)) {
        Match match;
        match.range = rangeOf(m->start(status), m->end(status));
        for (int32_t g = 1; g <= groups; ++g) {
            int32_t start = m->start(g, status);
            if (start < 0) match.groups.push_back(std::nullopt);
            else match.groups.push_back(rangeOf(start, m->end(g, status)));
        }
        out.push_back(std::move(match));
    }
    return out;
}

std::optional<Regex::Match> Regex::firstMatch(std::string_view text) const {
    // Matching every occurrence costs little next to building the matcher; keep one path.
    auto all = matches(text);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

std::string Regex::replace(std::string_view text, std::string_view replacement, Error* error) const {
    icu::UnicodeString input = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled_->matcher(input, status));
    icu::UnicodeString result;
    if (U_SUCCESS(status)) result = m->replaceAll(fromUtf8(replacement), status);
    if (U_FAILURE(status)) {
        if (error) *error = Error(kCoreErrorDomain, status, std::string("invalid replacement template (") + u_errorName(status) + ")");
        return std::string(text);
    }
    return toUtf8(result);
}

}  // namespace core
