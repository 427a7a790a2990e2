#include "messaging/LinkRouter.h"

#include <cctype>
#include <limits>

#include "platform/core/Regex.h"
#include "platform/core/Utf16.h"

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// Every occurrence of the host name `from` that is a whole host name (not the tail of a longer
// one such as "www." + from, nor the head of one such as from + ".net") becomes `to`.
std::string replaceHost(std::string s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    auto startsHost = [](char c) { return c == '/' || c == '@'; };
    auto endsHost = [](char c) { return c == '/' || c == ':' || c == '?' || c == '#'; };
    for (size_t at = s.find(from); at != std::string::npos;) {
        const size_t end = at + from.size();
        if ((at == 0 || startsHost(s[at - 1])) && (end == s.size() || endsHost(s[end]))) {
            s.replace(at, from.size(), to);
            at = s.find(from, at + to.size());
        } else {
            at = s.find(from, at + 1);
        }
    }
    return s;
}

// Where `host` + `path` first occurs in s with `host` a whole host name (so not in
// "calendar." + host, another site of the same domain); npos when nowhere.
size_t findOnHost(const std::string& s, const std::string& host, const std::string& path) {
    const std::string part = host + path;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
        if (at == 0 || s[at - 1] == '/' || s[at - 1] == '@') return at;
    return std::string::npos;
}

std::string lowercase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The leading integer of what follows host + path in s (see findOnHost, which found it).
std::int64_t integerAfter(const std::string& s, const std::string& host, const std::string& path) {
    return leadingInteger(s.substr(findOnHost(s, host, path) + host.size() + path.size()));
}

LinkRoute route(LinkRoute::Kind kind, std::int64_t id = 0, std::string text = {}) {
    LinkRoute r;
    r.kind = kind;
    r.id = id;
    r.text = std::move(text);
    return r;
}

LinkHosts& configuredHosts() {
    static LinkHosts hosts;
    return hosts;
}

}  // namespace

LinkHosts LinkHosts::configured() { return configuredHosts(); }
void LinkHosts::setConfigured(LinkHosts hosts) { configuredHosts() = std::move(hosts); }

std::int64_t leadingInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // An overlong number stays at the largest value instead of wrapping.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

LinkRoute routeLink(const FastAttributedStringCustomLink& link, const LinkHosts& hosts, bool isPhone) {
    using Kind = LinkRoute::Kind;
    if (link.resultType != FastAttributedStringLinkResultType) return {};
    const std::string t = !link.url.empty() ? link.url : link.stringUrl;
    if (t.empty()) return {};

    // Mentions and hashtags carry no scheme, so they are recognised on the text itself.
    if (startsWith(t, "id")) return route(Kind::Member, leadingInteger(replaceAll(t, "id", "")));
    for (const char* word : {"club", "event", "public"})
        if (startsWith(t, word)) return route(Kind::Community, leadingInteger(replaceAll(t, word, "")));
    if (startsWith(t, "#")) return route(Kind::NewsSearch, 0, t);

    const std::string h = lowercase(hosts.webHost);
    // Without a web host every test against it below would match any address's path.
    const bool site = !h.empty();
    const std::string n = site ? replaceHost(lowercase(t), lowercase(hosts.oldWebHost), h) : lowercase(t);
    // Only the site itself: another host of its domain ("calendar." + the web host) is a page
    // like any other.
    auto onSite = [&](const std::string& path) { return findOnHost(n, h, path) != std::string::npos; };
    const bool hasQuery = contains(n, "?");
    if (site && !hasQuery) {
        if (onSite("/id")) return route(Kind::Member, integerAfter(n, h, "/id"));
        for (const char* word : {"/club", "/event", "/public"})
            if (onSite(word)) return route(Kind::Community, integerAfter(n, h, word));
    }

    if (contains(t, "@")) return route(Kind::System, 0, t);
    if (contains(t, "tel://")) {
        if (!isPhone) return {};
        return route(Kind::Phone, 0, replaceAll(t, "tel://", ""));
    }
    if (!site) return route(Kind::Browser, 0, t);

    for (const char* path : {"/friends", "/groups", "/search", "/fave", "/im", "/feed", "/tag", "/albums", "/photos",
                             "/album", "/page", "/wall", "/audio"})
        if (onSite(path)) return route(Kind::Browser, 0, t);

    if (onSite("/video")) {
        static const auto kVideo = core::Regex::compile("/video[-0-9]+_[0-9]+");
        if (auto match = kVideo ? kVideo->firstMatch(n) : std::nullopt)
            return route(Kind::Video, 0, replaceAll(core::utf16::substr(n, match->range), "/video", ""));
        return route(Kind::Browser, 0, t);
    }

    bool excluded = hasQuery;
    for (const char* path : {"/photo", "/topic", "/write", "/board", "/docs", "/app"}) excluded = excluded || onSite(path);
    if (!excluded && onSite("/")) {
        LinkRoute r = route(Kind::ScreenName, 0, n.substr(findOnHost(n, h, "/") + h.size() + 1));
        r.normalized = n;
        return r;
    }
    return route(Kind::Browser, 0, t);
}
