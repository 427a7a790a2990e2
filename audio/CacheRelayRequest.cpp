#include "audio/CacheRelayRequest.h"

#include <charconv>
#include <vector>

namespace {

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

bool equalsConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

void replaceAll(std::string& s, std::string_view what, std::string_view with) {
    if (what.empty()) return;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

bool isPlainDecimal(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<CacheRelayRequest> CacheRelayRequest::parse(std::string_view header, std::string_view token) {
    size_t lineEnd = header.find("\r\n");
    if (lineEnd == std::string_view::npos) return std::nullopt;
    auto parts = split(header.substr(0, lineEnd), ' ');
    if (parts.size() != 3 || parts[0].empty() || parts[2].substr(0, 5) != "HTTP/") return std::nullopt;
    constexpr std::string_view kPrefix = "/?url=";
    if (parts[1].substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    // The track URL holds no "&" of its own: the fields are taken by position.
    auto fields = split(parts[1].substr(kPrefix.size()), '&');
    if (fields.size() != 5) return std::nullopt;
    if (!isPlainDecimal(fields[1]) || !isPlainDecimal(fields[2]) || !isPlainDecimal(fields[3])) return std::nullopt;
    if (token.empty() || !equalsConstantTime(fields[4], token)) return std::nullopt;

    CacheRelayRequest r;
    r.method = parts[0];
    r.target = parts[1];
    r.version = parts[2];
    r.headers = header.substr(lineEnd + 2);
    r.trackURL = fields[0];
    r.aid = fields[1];
    r.oid = fields[2];
    std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), r.playCounter);
    return r;
}

std::string CacheRelayRequest::upstreamRequest(std::string_view relayHost, std::string_view realHost,
                                               std::string_view path) const {
    std::string out;
    out.reserve(headers.size() + path.size() + 64);
    out.append(method).append(" ").append(path).append(" ").append(version).append("\r\n");
    std::string_view rest = headers;
    while (!rest.empty()) {
        size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        if (line.empty()) break;  // the blank line: anything after it is not forwarded
        if (startsWithNoCase(line, "Host:")) {
            out.append("Host: ").append(realHost);
        } else {
            std::string copy(line);
            replaceAll(copy, relayHost, realHost);
            out.append(copy);
        }
        out.append("\r\n");
    }
    out.append("\r\n");
    return out;
}

std::optional<CacheRelayTarget> CacheRelayTarget::parse(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    url.remove_prefix(kScheme.size());
    size_t slash = url.find('/');
    CacheRelayTarget t;
    t.host = url.substr(0, slash);
    t.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    std::string_view host = t.host;
    if (host.empty() || host.find_first_of("@ \t\r\n?#") != std::string_view::npos) return std::nullopt;
    size_t colon = host.rfind(':');
    if (colon != std::string_view::npos && host.front() != '[') {
        std::string_view port = host.substr(colon + 1);
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        t.port = static_cast<std::uint16_t>(value);
        host = host.substr(0, colon);
    }
    if (host.empty()) return std::nullopt;
    t.hostName = host;
    return t;
}

std::string cacheRelayURL(int port, std::string_view trackURL, std::string_view aid, std::string_view oid,
                          std::int64_t playCounter, std::string_view token) {
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/?url=";
    url.append(trackURL).append("&").append(aid).append("&").append(oid).append("&");
    url.append(std::to_string(playCounter)).append("&").append(token);
    return url;
}
