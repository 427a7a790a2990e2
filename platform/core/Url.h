#pragma once
// URLs: parsing into components, resolving a relative reference against a base, percent
// escaping, and query strings. Components are kept as written, so a parsed URL prints back
// exactly as it was given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The ASCII bytes that stay as they are when text is percent-escaped; every other byte
// (every byte of a non-ASCII character's UTF-8 form too) becomes "%" and two upper-case hex
// digits.
class EscapeSet {
public:
    // ASCII letters, digits and the given punctuation.
    explicit EscapeSet(std::string_view punctuation);
    bool keeps(unsigned char c) const { return c < 128 && ((bits_[c >> 6] >> (c & 63)) & 1); }

    // A value in a query string or a form body as the service reads it: letters, digits and
    // - _ . ' * , [ ]. A space becomes %20 and a plus sign %2B; ":/?&=;+!@#$()~" are escaped.
    static const EscapeSet& queryValue();
    // Everything that may stand in a URL as it is; for escaping a whole URL text that was
    // assembled from raw parts. "%" is escaped, "#" and the delimiters are kept.
    static const EscapeSet& url();
    // A path: what a path segment allows, plus "/".
    static const EscapeSet& path();

private:
    std::uint64_t bits_[2] = {0, 0};
};

std::string percentEscape(std::string_view text, const EscapeSet& keep = EscapeSet::queryValue());
// Decodes every "%" followed by two hex digits; a "%" without them stays as it is. "+" is not
// a space here: the system never writes spaces as "+".
std::string percentUnescape(std::string_view text);

struct QueryItem {
    std::string name;
    std::optional<std::string> value;  // nullopt: the item was written without "="
    bool operator==(const QueryItem&) const = default;
};

// "name=value" pairs joined by "&", names and values escaped with EscapeSet::queryValue().
std::string buildQuery(const std::vector<QueryItem>& items);
// The items of a query (the text after "?"), names and values unescaped, in order.
std::vector<QueryItem> parseQuery(std::string_view query);

class Url {
public:
    // An absolute URL or a relative reference. nullopt when the text holds a character that
    // may not stand in a URL (space, control, non-ASCII, one of "<>\"\\^`{|}"), a malformed
    // escape, or a malformed authority.
    static std::optional<Url> parse(std::string_view text);
    // reference resolved against base; nullopt when reference does not parse. An empty
    // reference gives the base itself.
    static std::optional<Url> resolve(std::string_view reference, const Url& base);
    // A file URL for an absolute path, escaped as needed.
    static Url fromFilePath(std::string_view absolutePath);

    // RFC 3986 resolution of reference against this URL.
    Url resolved(const Url& reference) const;

    bool isAbsolute() const { return !scheme_.empty(); }
    // As written (not lower-cased).
    const std::string& scheme() const { return scheme_; }
    bool hasAuthority() const { return hasAuthority_; }
    // User and password, unescaped; empty when absent.
    std::string user() const;
    std::string password() const;
    // The host as written, without the brackets of an IPv6 literal.
    std::string host() const;
    std::optional<int> port() const { return port_; }
    // The path as written (escaped), and unescaped.
    const std::string& path() const { return path_; }
    std::string decodedPath() const { return percentUnescape(path_); }
    // As written, without "?" or "#"; nullopt when the URL has none ("x?" has an empty one).
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }
    std::vector<QueryItem> queryItems() const;

    bool isFileUrl() const;
    // The last component of the unescaped path ("" for "/" or an empty path), and its
    // extension after the last "." ("" when none).
    std::string lastPathComponent() const;
    std::string pathExtension() const;

    // The whole URL as text.
    std::string string() const;

    bool operator==(const Url& other) const { return string() == other.string(); }

private:
    std::string scheme_;
    bool hasAuthority_ = false;
    std::optional<std::string> userInfo_;  // as written
    std::string hostRaw_;                  // as written, brackets included
    std::optional<std::string> portRaw_;   // as written (may be empty: "host:")
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace core
