#include "platform/core/DataDetector.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace core {
namespace {

// Top-level domains that make a bare "name.tld" a web address. Kept to the common generic ones
// and the country codes our members write most, so that "file.txt" or "e.g." stay text.
constexpr std::array<std::u32string_view, 62> kDomains = {
    U"com", U"net", U"org", U"info", U"biz", U"edu", U"gov", U"mil", U"int", U"io", U"me", U"tv",
    U"ru", U"ua", U"by", U"kz", U"su", U"рф", U"uz", U"am", U"ge", U"az", U"kg", U"md", U"lv", U"lt",
    U"ee", U"de", U"uk", U"fr", U"it", U"es", U"nl", U"pl", U"cz", U"eu", U"us", U"ca", U"au", U"jp",
    U"cn", U"in", U"br", U"co", U"app", U"dev", U"xyz", U"online", U"site", U"club", U"pro", U"name",
    U"mobi", U"fm", U"ly", U"to", U"cc", U"ws", U"tk", U"il", U"fi", U"se"};

struct Text {
    std::vector<char32_t> cp;
    // 32 bits each: a text here is never near 4 GB, and a long text's arrays are the scan's cost.
    std::vector<std::uint32_t> byte;  // byte offset of each code point, plus the end
    std::vector<std::uint32_t> unit;  // UTF-16 offset of each code point, plus the end
    std::string_view utf8;

    char32_t at(std::size_t i) const { return i < cp.size() ? cp[i] : 0; }
    std::string slice(std::size_t from, std::size_t to) const {
        return std::string(utf8.substr(byte[from], byte[to] - byte[from]));
    }
};

char32_t lower(char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); }
bool isAlnum(char32_t c) { return c != 0 && u_isalnum(static_cast<UChar32>(c)); }
bool isAlpha(char32_t c) { return c != 0 && u_isalpha(static_cast<UChar32>(c)); }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiAlpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char32_t c) { return c == 0 || u_isUWhiteSpace(static_cast<UChar32>(c)) || c < 0x20; }
bool in(char32_t c, std::u32string_view set) { return c != 0 && set.find(c) != std::u32string_view::npos; }

// A match may start only where a word starts.
bool atBoundary(const Text& t, std::size_t i) { return i == 0 || !(isAlnum(t.cp[i - 1]) || in(t.cp[i - 1], U"@.-_/:%+&=?#~\\")); }

bool matchesWord(const Text& t, std::size_t i, std::u32string_view word) {
    for (std::size_t k = 0; k < word.size(); ++k)
        if (lower(t.at(i + k)) != word[k]) return false;
    return true;
}

// The rest of an address: up to white space or a character that never appears in one, less
// trailing punctuation and unbalanced closing brackets.
std::size_t urlTail(const Text& t, std::size_t i) {
    std::size_t end = i;
    while (end < t.cp.size() && !isSpace(t.cp[end]) && !in(t.cp[end], U"<>\"`«»“”{}|^")) ++end;
    while (end > i) {
        char32_t c = t.cp[end - 1];
        if (in(c, U".,;:!?'*")) {
            --end;
            continue;
        }
        if (c == ')' || c == ']') {
            char32_t open = c == ')' ? '(' : '[';
            long balance = 0;
            for (std::size_t k = i; k < end; ++k) balance += (t.cp[k] == open) - (t.cp[k] == c);
            if (balance < 0) {
                --end;
                continue;
            }
        }
        break;
    }
    return end;
}

// Host "label.label.tld" from i; answers the end of the host, or nothing.
std::optional<std::size_t> host(const Text& t, std::size_t i) {
    std::size_t pos = i, labels = 0, lastLabel = i;
    while (true) {
        std::size_t start = pos;
        while (isAlnum(t.at(pos)) || (t.at(pos) == '-' && pos > start)) ++pos;
        if (pos == start || t.cp[pos - 1] == '-') return std::nullopt;
        ++labels;
        lastLabel = start;
        if (t.at(pos) == '.' && isAlnum(t.at(pos + 1))) {
            ++pos;
            continue;
        }
        break;
    }
    if (labels < 2) return std::nullopt;
    std::u32string tld;
    for (std::size_t k = lastLabel; k < pos; ++k) {
        if (!isAlpha(t.cp[k])) return std::nullopt;
        tld += lower(t.cp[k]);
    }
    if (std::find(kDomains.begin(), kDomains.end(), tld) == kDomains.end()) return std::nullopt;
    return pos;
}

// After a host: an optional port, then an optional path, query or fragment.
std::size_t afterHost(const Text& t, std::size_t pos) {
    if (t.at(pos) == ':' && isDigit(t.at(pos + 1))) {
        ++pos;
        while (isDigit(t.at(pos))) ++pos;
    }
    if (in(t.at(pos), U"/?#")) return std::max(pos, urlTail(t, pos));
    return pos;
}

struct Found {
    std::size_t end;
    std::string url;
};

std::optional<Found> link(const Text& t, std::size_t i) {
    // scheme://...
    if (isAsciiAlpha(t.at(i))) {
        for (std::u32string_view scheme : {U"https://", U"http://", U"ftp://"}) {
            if (matchesWord(t, i, scheme) && isAlnum(t.at(i + scheme.size()))) {
                std::size_t end = urlTail(t, i + scheme.size());
                return Found{end, t.slice(i, end)};
            }
        }
    }
    // www.host...
    if (matchesWord(t, i, U"www.") && isAlnum(t.at(i + 4))) {
        std::size_t end = urlTail(t, i + 4);
        return Found{end, "http://" + t.slice(i, end)};
    }
    // local@host.tld
    std::size_t local = i;
    while (isAsciiAlpha(t.at(local)) || isDigit(t.at(local)) || in(t.at(local), U"._%+-")) ++local;
    if (local > i && t.at(local) == '@') {
        if (auto h = host(t, local + 1)) {
            if (!isAlnum(t.at(*h)) && t.at(*h) != '@') return Found{*h, "mailto:" + t.slice(i, *h)};
        }
    }
    // host.tld/path
    if (auto h = host(t, i); h && t.at(*h) != '@') {
        std::size_t end = afterHost(t, *h);
        return Found{end, "http://" + t.slice(i, end)};
    }
    return std::nullopt;
}

bool looksLikeDate(const std::vector<std::size_t>& groups, bool onlyDateSeparators) {
    if (!onlyDateSeparators || groups.size() != 3) return false;
    auto day = [](std::size_t n) { return n >= 1 && n <= 2; };
    return (day(groups[0]) && day(groups[1]) && groups[2] >= 2 && groups[2] <= 4) ||
           (groups[0] == 4 && day(groups[1]) && day(groups[2]));
}

// "+7 (912) 345-67-89", "8 800 555 35 35", "555-1234": 7 to 15 digits with single separators.
std::optional<std::size_t> phone(const Text& t, std::size_t i) {
    char32_t first = t.at(i);
    if (!(isDigit(first) || first == '+' || first == '(')) return std::nullopt;
    if (i > 0 && in(t.cp[i - 1], U"+-.,/")) return std::nullopt;
    std::size_t pos = i + (first == '+' ? 1 : 0), digits = 0, lastDigit = 0;
    int open = 0;
    char32_t prev = first;
    while (pos < t.cp.size()) {
        char32_t c = t.cp[pos];
        if (isDigit(c)) {
            ++digits;
            lastDigit = pos;
        } else if (c == '(' && open == 0 && !isDigit(prev)) {
            ++open;
        } else if (c == ')' && open == 1 && isDigit(prev)) {
            --open;
        } else if (in(c, U" -.") && (isDigit(prev) || (prev == ')' && c == ' '))) {
        } else {
            break;
        }
        prev = c;
        ++pos;
    }
    if (digits < 7 || digits > 15) return std::nullopt;
    std::size_t end = lastDigit + 1;
    // An unclosed bracket before the end makes it no phone number.
    long balance = 0;
    for (std::size_t k = i; k < end; ++k) balance += (t.cp[k] == '(') - (t.cp[k] == ')');
    if (balance != 0) return std::nullopt;
    if (isAlnum(t.at(end)) || t.at(end) == '@') return std::nullopt;
    if (in(t.at(end), U".-") && isDigit(t.at(end + 1))) return std::nullopt;
    // Digit groups of the number as written, to tell dates ("12.05.2013", "2013-05-12") apart.
    std::vector<std::size_t> groups{0};
    bool onlyDateSeparators = true;
    for (std::size_t k = i; k < end; ++k) {
        if (isDigit(t.cp[k])) {
            ++groups.back();
        } else {
            onlyDateSeparators = onlyDateSeparators && in(t.cp[k], U".-/");
            groups.push_back(0);
        }
    }
    if (looksLikeDate(groups, onlyDateSeparators)) return std::nullopt;
    return end;
}

}  // namespace

std::vector<DataDetector::Match> DataDetector::matches(std::string_view utf8) const {
    Text t;
    t.utf8 = utf8;
    // Reserved once: grown step by step, the three arrays of a long text cost more in copies
    // and fresh pages than the scan itself.
    t.cp.reserve(utf8.size());
    t.byte.reserve(utf8.size() + 1);
    t.unit.reserve(utf8.size() + 1);
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        t.byte.push_back(static_cast<std::uint32_t>(i));
        t.unit.push_back(static_cast<std::uint32_t>(units));
        char32_t c = utf16::decode(utf8, i);
        t.cp.push_back(c);
        units += c >= 0x10000 ? 2 : 1;
    }
    t.byte.push_back(static_cast<std::uint32_t>(utf8.size()));
    t.unit.push_back(static_cast<std::uint32_t>(units));

    std::vector<Match> out;
    for (std::size_t i = 0; i < t.cp.size();) {
        if (atBoundary(t, i)) {
            if (types_ & Link) {
                if (auto f = link(t, i)) {
                    out.push_back({Link, {t.unit[i], t.unit[f->end] - t.unit[i]}, std::move(f->url), {}});
                    i = f->end;
                    continue;
                }
            }
            if (types_ & PhoneNumber) {
                if (auto end = phone(t, i)) {
                    out.push_back({PhoneNumber, {t.unit[i], t.unit[*end] - t.unit[i]}, {}, t.slice(i, *end)});
                    i = *end;
                    continue;
                }
            }
        }
        ++i;
    }
    return out;
}

}  // namespace core
