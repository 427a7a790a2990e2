#include "platform/core/Url.h"

#include <algorithm>

namespace core {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Characters that may stand in a URL unescaped. Brackets are accepted everywhere, not only
// around an IPv6 host, since query keys such as "a[b]" travel unescaped.
bool isUrlChar(char c) {
    if (isAlpha(c) || isDigit(c)) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':
        case ':': case '/': case '?': case '#': case '[': case ']': case '@':
        case '!': case '$': case '&': case '\'': case '(': case ')':
        case '*': case '+': case ',': case ';': case '=': case '%':
            return true;
        default:
            return false;
    }
}

bool validText(std::string_view s, bool allowHash) {
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (!isUrlChar(c) || (c == '#' && !allowHash)) return false;
        if (c == '%' && (i + 2 >= s.size() || hexValue(s[i + 1]) < 0 || hexValue(s[i + 2]) < 0)) return false;
    }
    return true;
}

bool validScheme(std::string_view s) {
    if (s.empty() || !isAlpha(s[0])) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// RFC 3986, 5.2.4.
std::string removeDotSegments(std::string_view in) {
    std::string out;
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.remove_prefix(3);
        } else if (in.starts_with("./")) {
            in.remove_prefix(2);
        } else if (in.starts_with("/./")) {
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../") || in == "/..") {
            in = in.size() == 3 ? std::string_view("/") : in.substr(3);
            auto cut = out.rfind('/');
            out.erase(cut == std::string::npos ? 0 : cut);
        } else if (in == "." || in == "..") {
            in = {};
        } else {
            size_t next = in.find('/', 1);
            if (next == std::string_view::npos) next = in.size();
            out.append(in.substr(0, next));
            in.remove_prefix(next);
        }
    }
    return out;
}

}  // namespace

EscapeSet::EscapeSet(std::string_view punctuation) {
    auto set = [this](unsigned char c) { bits_[c >> 6] |= std::uint64_t{1} << (c & 63); };
    for (unsigned char c = 0; c < 128; ++c)
        if (isAlpha(static_cast<char>(c)) || isDigit(static_cast<char>(c))) set(c);
    for (char c : punctuation) set(static_cast<unsigned char>(c));
}

const EscapeSet& EscapeSet::queryValue() {
    static const EscapeSet set("-_.'*,[]");
    return set;
}

const EscapeSet& EscapeSet::url() {
    static const EscapeSet set("-_.!~*'();/?:@&=+$,#");
    return set;
}

const EscapeSet& EscapeSet::path() {
    static const EscapeSet set("-_.~!$&'()*+,;=:@/");
    return set;
}

std::string percentEscape(std::string_view text, const EscapeSet& keep) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (keep.keeps(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string percentUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string buildQuery(const std::vector<QueryItem>& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += '&';
        out += percentEscape(item.name);
        if (item.value) {
            out += '=';
            out += percentEscape(*item.value);
        }
    }
    return out;
}

std::vector<QueryItem> parseQuery(std::string_view query) {
    std::vector<QueryItem> items;
    if (query.empty()) return items;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view part = query.substr(start, end - start);
        size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            items.push_back({percentUnescape(part), std::nullopt});
        } else {
            items.push_back({percentUnescape(part.substr(0, eq)), percentUnescape(part.substr(eq + 1))});
        }
        start = end + 1;
    }
    return items;
}

std::optional<Url> Url::parse(std::string_view text) {
    Url u;
    std::string_view rest = text;

    // Fragment first: everything after the first "#".
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        std::string_view frag = rest.substr(hash + 1);
        if (!validText(frag, false)) return std::nullopt;
        u.fragment_ = std::string(frag);
        rest = rest.substr(0, hash);
    }
    if (!validText(rest, false)) return std::nullopt;

    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        std::string_view candidate = rest.substr(0, colon);
        if (candidate.find_first_of("/?") == std::string_view::npos && validScheme(candidate)) {
            u.scheme_ = std::string(candidate);
            rest = rest.substr(colon + 1);
        }
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        u.query_ = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t end = rest.find('/');
        if (end == std::string_view::npos) end = rest.size();
        std::string_view authority = rest.substr(0, end);
        rest = rest.substr(end);
        u.hasAuthority_ = true;
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            u.userInfo_ = std::string(authority.substr(0, at));
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority, port;
        bool hasPort = false;
        if (authority.starts_with("[")) {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return std::nullopt;
                hasPort = true;
                port = after.substr(1);
            }
        } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            hasPort = true;
            port = authority.substr(colon + 1);
        }
        if (host.find_first_of("[]@") != std::string_view::npos && !host.starts_with("[")) return std::nullopt;
        u.hostRaw_ = std::string(host);
        if (hasPort) {
            if (!std::all_of(port.begin(), port.end(), isDigit) || port.size() > 5) return std::nullopt;
            u.portRaw_ = std::string(port);
            if (!port.empty()) {
                int value = std::stoi(std::string(port));
                if (value > 65535) return std::nullopt;
                u.port_ = value;
            }
        }
    }
    u.path_ = std::string(rest);
    return u;
}

std::optional<Url> Url::resolve(std::string_view reference, const Url& base) {
    auto ref = parse(reference);
    if (!ref) return std::nullopt;
    return base.resolved(*ref);
}

Url Url::fromFilePath(std::string_view absolutePath) {
    Url u;
    u.scheme_ = "file";
    u.hasAuthority_ = true;
    u.path_ = percentEscape(absolutePath, EscapeSet::path());
    return u;
}

Url Url::resolved(const Url& r) const {
    Url t;
    auto takeAuthority = [&t](const Url& from) {
        t.hasAuthority_ = from.hasAuthority_;
        t.userInfo_ = from.userInfo_;
        t.hostRaw_ = from.hostRaw_;
        t.portRaw_ = from.portRaw_;
        t.port_ = from.port_;
    };
    if (!r.scheme_.empty()) {
        t = r;
        t.path_ = removeDotSegments(r.path_);
        return t;
    }
    if (r.hasAuthority_) {
        takeAuthority(r);
        t.path_ = removeDotSegments(r.path_);
        t.query_ = r.query_;
    } else {
        if (r.path_.empty()) {
            t.path_ = path_;
            t.query_ = r.query_ ? r.query_ : query_;
        } else {
            if (r.path_.starts_with("/")) {
                t.path_ = removeDotSegments(r.path_);
            } else {
                std::string merged;
                if (hasAuthority_ && path_.empty()) {
                    merged = "/" + r.path_;
                } else {
                    auto slash = path_.rfind('/');
                    merged = (slash == std::string::npos ? std::string() : path_.substr(0, slash + 1)) + r.path_;
                }
                t.path_ = removeDotSegments(merged);
            }
            t.query_ = r.query_;
        }
        takeAuthority(*this);
    }
    t.scheme_ = scheme_;
    t.fragment_ = r.fragment_;
    return t;
}

std::string Url::user() const {
    if (!userInfo_) return {};
    return percentUnescape(std::string_view(*userInfo_).substr(0, userInfo_->find(':')));
}

std::string Url::password() const {
    if (!userInfo_) return {};
    auto colon = userInfo_->find(':');
    return colon == std::string::npos ? std::string() : percentUnescape(std::string_view(*userInfo_).substr(colon + 1));
}

std::string Url::host() const {
    if (hostRaw_.size() >= 2 && hostRaw_.front() == '[' && hostRaw_.back() == ']')
        return hostRaw_.substr(1, hostRaw_.size() - 2);
    return hostRaw_;
}

std::vector<QueryItem> Url::queryItems() const { return query_ ? parseQuery(*query_) : std::vector<QueryItem>{}; }

bool Url::isFileUrl() const {
    return scheme_.size() == 4 && std::equal(scheme_.begin(), scheme_.end(), "file", [](char a, char b) {
               return (a | 0x20) == b;
           });
}

std::string Url::lastPathComponent() const {
    std::string p = decodedPath();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p == "/") return {};
    auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string Url::pathExtension() const {
    std::string last = lastPathComponent();
    auto dot = last.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : last.substr(dot + 1);
}

std::string Url::string() const {
    std::string out;
    if (!scheme_.empty()) out += scheme_ + ":";
    if (hasAuthority_) {
        out += "//";
        if (userInfo_) out += *userInfo_ + "@";
        out += hostRaw_;
        if (portRaw_) out += ":" + *portRaw_;
    }
    out += path_;
    if (query_) out += "?" + *query_;
    if (fragment_) out += "#" + *fragment_;
    return out;
}

}  // namespace core
