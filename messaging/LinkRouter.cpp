#include "messaging/LinkRouter.h"

#include <algorithm>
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

std::string lowercase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Where the authority ("host", "host:port", "user@host") of an address begins and ends: after
// its "scheme://", or at the start of an address written without one.
struct Authority {
    size_t begin = 0;
    size_t end = 0;
};
Authority authorityIn(const std::string& s) {
    const size_t scheme = s.find("://");
    Authority a;
    a.begin = scheme == std::string::npos || s.find_first_of("/?#") < scheme ? 0 : scheme + 3;
    a.end = std::min(s.find_first_of("/?#", a.begin), s.size());
    return a;
}
// The host (with its port) an address names, lowercased, without user information.
std::string hostOf(const std::string& s) {
    const Authority a = authorityIn(s);
    std::string authority = s.substr(a.begin, a.end - a.begin);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    return lowercase(authority);
}

// A whole path segment word followed by a number: "/id42" is a member, "/idealist" a name.
bool numberedPath(const std::string& rest, const std::string& word) {
    return startsWith(rest, word) && rest.size() > word.size() && std::isdigit(static_cast<unsigned char>(rest[word.size()]));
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

LinkRoute routeLink(const FastAttributedStringCustomLink& link, const LinkHosts& hosts, bool canDial) {
    using Kind = LinkRoute::Kind;
    if (link.resultType != FastAttributedStringLinkResultType) return {};
    const std::string t = !link.url.empty() ? link.url : link.stringUrl;
    if (t.empty()) return {};

    // Mentions and hashtags carry no scheme, so they are recognised on the text itself.
    if (startsWith(t, "id")) return route(Kind::Member, leadingInteger(replaceAll(t, "id", "")));
    for (const char* word : {"club", "event", "public"})
        if (startsWith(t, word)) return route(Kind::Community, leadingInteger(replaceAll(t, word, "")));
    if (startsWith(t, "#")) return route(Kind::NewsSearch, 0, t);

    // The site's pages are told apart by the host the link names: only the site itself and its
    // "www." and "m." names (another host of its domain, "calendar." + the host, is a page like
    // any other).
    const std::string base = siteAddress(hosts.webHost);
    const std::string h = hostOf(base);
    const std::string old = hostOf(hosts.oldWebHost);
    const std::string linkHost = hostOf(t);
    bool onSite = false;
    if (!h.empty() && !linkHost.empty())
        for (const std::string& name : {h, old})
            if (!name.empty())
                onSite = onSite || linkHost == name || linkHost == "www." + name || linkHost == "m." + name;
    // What follows the host: path, query and fragment, lowercased for the tests below and as
    // tapped for the browser.
    const size_t restAt = authorityIn(t).end;
    const std::string rest = lowercase(t.substr(restAt));
    // A page of the site opens where the site is, whichever of its names the link was written with.
    const std::string page = onSite ? base + t.substr(restAt) : t;
    auto onSitePath = [&](const std::string& path) { return onSite && startsWith(rest, path); };
    const bool hasQuery = contains(lowercase(t), "?");
    if (onSite && !hasQuery) {
        if (numberedPath(rest, "/id")) return route(Kind::Member, leadingInteger(rest.substr(3)));
        for (const std::string word : {"/club", "/event", "/public"})
            if (numberedPath(rest, word)) return route(Kind::Community, leadingInteger(rest.substr(word.size())));
    }

    if (contains(t, "@")) return route(Kind::System, 0, t);
    if (contains(t, "tel://")) {
        if (!canDial) return {};
        return route(Kind::Phone, 0, replaceAll(t, "tel://", ""));
    }
    if (!onSite) return route(Kind::Browser, 0, t);

    for (const char* path : {"/friends", "/groups", "/search", "/fave", "/im", "/feed", "/tag", "/albums", "/photos",
                             "/album", "/page", "/wall", "/audio"})
        if (onSitePath(path)) return route(Kind::Browser, 0, page);

    if (onSitePath("/video")) {
        static const auto kVideo = core::Regex::compile("/video[-0-9]+_[0-9]+");
        if (auto match = kVideo ? kVideo->firstMatch(rest) : std::nullopt)
            return route(Kind::Video, 0, replaceAll(core::utf16::substr(rest, match->range), "/video", ""));
        return route(Kind::Browser, 0, page);
    }

    bool excluded = hasQuery;
    for (const char* path : {"/photo", "/topic", "/write", "/board", "/docs", "/app"}) excluded = excluded || onSitePath(path);
    if (!excluded && rest.size() > 1 && rest[0] == '/') {
        LinkRoute r = route(Kind::ScreenName, 0, rest.substr(1));
        r.normalized = base + rest;
        return r;
    }
    return route(Kind::Browser, 0, page);
}

std::string siteAddress(const std::string& address) {
    std::string s = address;
    while (!s.empty() && s.back() == '/') s.pop_back();
    if (s.empty() || s.find("://") != std::string::npos) return s;
    return "https://" + s;
}
