#include "SDK/model/TamorGroup.h"

#include <algorithm>
#include <cctype>

#include "SDK/model/ModelReading.h"

using namespace model;

namespace {

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the text is a URL reference: only the characters a URL may hold, and each "%"
// followed by two hex digits.
bool isUrl(const std::string& s) {
    static constexpr std::string_view kAllowed =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            if (i + 2 >= s.size() || !isHexDigit(s[i + 1]) || !isHexDigit(s[i + 2])) return false;
            i += 2;
            continue;
        }
        if (kAllowed.find(s[i]) == std::string_view::npos) return false;
    }
    return true;
}

// "scheme://" at the start: a letter, then letters, digits, "+", "-" or ".".
bool hasScheme(const std::string& s) {
    std::size_t sep = s.find("://");
    if (sep == std::string::npos || sep == 0 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(sep), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

std::string TamorGroup::normalisedSite(const std::string& site) {
    if (!isUrl(site)) return {};
    std::string lower = site;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A site that names its scheme ("https://...") keeps it rather than gaining a second one.
    if (lower.find("http://") != std::string::npos || hasScheme(site)) return site;
    return "http://" + site;
}

std::shared_ptr<TamorGroup> TamorGroup::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorGroup>();
    o->name = readText(dict, "name");
    o->screen_name = readText(dict, "screen_name");
    o->gid = readValue(dict, "gid");
    o->is_admin = readValue(dict, "is_admin");
    o->is_closed = readValue(dict, "is_closed");
    o->is_member = readValue(dict, "is_member");
    o->photo = readValue(dict, "photo");
    o->photo_big = readValue(dict, "photo_big");
    o->photo_medium = readValue(dict, "photo_medium");
    o->type = readValue(dict, "type");
    o->city = readValue(dict, "city");
    o->can_post = readValue(dict, "can_post");
    o->description = readText(dict, "description");
    o->wiki_page = readText(dict, "wiki_page");
    o->site = readText(dict, "site");
    if (o->site.isString() && !o->site.emptyText()) {
        std::string site = normalisedSite(o->site.toString());
        o->site = site.empty() ? TamorValue() : TamorValue(std::move(site));
    }
    return o;
}

core::Json TamorGroup::serialize() const {
    core::Json d = core::Json::object();
    put(d, "gid", gid);
    put(d, "name", name);
    put(d, "screen_name", screen_name);
    put(d, "type", type);
    put(d, "is_admin", is_admin);
    put(d, "is_closed", is_closed);
    put(d, "is_member", is_member);
    put(d, "photo", photo);
    put(d, "photo_big", photo_big);
    put(d, "photo_medium", photo_medium);
    put(d, "city", city);
    put(d, "description", description);
    put(d, "wiki_page", wiki_page);
    put(d, "site", site);
    return d;
}
