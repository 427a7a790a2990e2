#include "audio/CacheRelayResponseHead.h"

#include <cctype>
#include <charconv>
#include <string>

namespace {

// The value of the first header line named name (case-insensitive), without its line end.
std::string_view headerValue(std::string_view header, std::string_view name) {
    size_t from = header.find("\r\n");
    while (from != std::string_view::npos) {
        from += 2;
        size_t end = header.find("\r\n", from);
        std::string_view line = header.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        if (line.size() > name.size() && line[name.size()] == ':') {
            bool same = true;
            for (size_t i = 0; i < name.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(line[i])) == std::tolower(static_cast<unsigned char>(name[i]));
            if (same) {
                std::string_view v = line.substr(name.size() + 1);
                while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
                while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
                return v;
            }
        }
        from = end;
    }
    return {};
}

bool readInt(std::string_view s, std::int64_t& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty() || s.size() > 18) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        if (c < 0x80) n = 0;
        else if (c >= 0xc2 && c < 0xe0) n = 1;
        else if (c >= 0xe0 && c < 0xf0) n = 2;
        else if (c >= 0xf0 && c < 0xf5) n = 3;
        else return false;
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

CacheRelayResponseHead CacheRelayResponseHead::parse(std::string_view chunk) {
    CacheRelayResponseHead head;
    if (chunk.size() < 5 || chunk.substr(0, 4) != "HTTP") return head;
    // The earliest blank line that can end a header ends at byte 8.
    size_t blank = chunk.find("\r\n\r\n", 4);
    if (blank == std::string_view::npos) {
        head.kind = Kind::HeaderWithoutEnd;
        return head;
    }
    head.kind = Kind::Header;
    head.headerLength = blank + 4;
    std::string_view header = chunk.substr(0, blank + 2);
    if (!validUtf8(header) || header.find("audio/mpeg") == std::string_view::npos) return head;

    // Only a successful answer carries the track: an error page is never cached.
    size_t space = header.find(' ');
    if (space == std::string_view::npos || header.size() < space + 4 || header[space + 1] != '2') return head;

    if (std::string_view range = headerValue(header, "Content-Range"); range.substr(0, 6) == "bytes ") {
        range.remove_prefix(6);
        size_t slash = range.find('/');
        size_t dash = range.find('-');
        std::int64_t start = 0, end = 0, total = 0;
        if (slash == std::string_view::npos || dash == std::string_view::npos || dash > slash ||
            !readInt(range.substr(0, dash), start) || !readInt(range.substr(dash + 1, slash - dash - 1), end) ||
            !readInt(range.substr(slash + 1), total) || start > end || end >= total)
            return head;
        head.cacheable = true;
        head.start = start;
        head.length = end - start + 1;
        head.totalSize = total;
        return head;
    }
    std::int64_t length = 0;
    if (readInt(headerValue(header, "Content-Length"), length) && length > 0) {
        head.cacheable = true;
        head.length = length;
        head.totalSize = length;
    }
    return head;
}
