#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace net::url {
namespace {

struct Parts {
    std::string scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

Parts split(std::string_view s) {
    Parts p;
    if (auto hash = s.find('#'); hash != std::string_view::npos) {
        p.fragment = std::string(s.substr(hash + 1));
        s = s.substr(0, hash);
    }
    if (auto q = s.find('?'); q != std::string_view::npos) {
        p.query = std::string(s.substr(q + 1));
        s = s.substr(0, q);
    }
    auto colon = s.find(':');
    auto slash = s.find('/');
    if (colon != std::string_view::npos && colon > 0 && (slash == std::string_view::npos || colon < slash) &&
        std::isalpha(static_cast<unsigned char>(s[0]))) {
        p.scheme = std::string(s.substr(0, colon));
        s = s.substr(colon + 1);
    }
    if (s.substr(0, 2) == "//") {
        s = s.substr(2);
        auto end = s.find('/');
        p.authority = std::string(s.substr(0, end));
        s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    }
    p.path = std::string(s);
    return p;
}

std::string join(const Parts& p) {
    std::string out;
    if (!p.scheme.empty()) out += p.scheme + ":";
    if (p.authority) out += "//" + *p.authority;
    out += p.path;
    if (p.query) out += "?" + *p.query;
    if (p.fragment) out += "#" + *p.fragment;
    return out;
}

// Walks the path's segments, dropping "." and letting ".." remove the segment before it.
std::string removeDotSegments(std::string_view in) {
    std::vector<std::string_view> segments;
    bool absolute = !in.empty() && in.front() == '/';
    size_t pos = absolute ? 1 : 0;
    bool trailingSlash = false;
    while (pos <= in.size()) {
        size_t next = in.find('/', pos);
        std::string_view seg = in.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
        bool last = next == std::string_view::npos;
        if (seg == ".") {
            trailingSlash = last;
        } else if (seg == "..") {
            if (!segments.empty()) segments.pop_back();
            trailingSlash = last;
        } else {
            segments.push_back(seg);
            trailingSlash = false;
        }
        if (last) break;
        pos = next + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i) out += '/';
        out += segments[i];
    }
    if (trailingSlash && !out.empty() && out.back() != '/') out += '/';
    return out;
}

}  // namespace

std::string scheme(std::string_view u) {
    std::string s = split(u).scheme;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string path(std::string_view u) { return split(u).path; }

std::string pathExtension(std::string_view u) {
    std::string p = path(u);
    auto slash = p.rfind('/');
    std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    std::string ext = last.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool isFileURL(std::string_view u) { return scheme(u) == "file"; }

std::optional<std::string> filePath(std::string_view u) {
    if (!isFileURL(u)) return std::nullopt;
    Parts p = split(u);
    if (p.authority && !p.authority->empty() && *p.authority != "localhost") return std::nullopt;
    return percentDecode(p.path);
}

std::string fileURLWithPath(std::string_view localPath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : localPath) {
        if (std::isalnum(c) || std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string percentDecode(std::string_view s) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string resolve(std::string_view ref, std::string_view base) {
    if (ref.empty()) return std::string(base);
    Parts r = split(ref);
    if (!r.scheme.empty()) {
        r.path = removeDotSegments(r.path);
        return join(r);
    }
    Parts b = split(base);
    Parts t;
    t.scheme = b.scheme;
    t.fragment = r.fragment;
    if (r.authority) {
        t.authority = r.authority;
        t.path = removeDotSegments(r.path);
        t.query = r.query;
    } else {
        t.authority = b.authority;
        if (r.path.empty()) {
            t.path = b.path;
            t.query = r.query ? r.query : b.query;
        } else {
            if (r.path[0] == '/') {
                t.path = removeDotSegments(r.path);
            } else {
                std::string merged;
                if (b.authority && b.path.empty()) merged = "/" + r.path;
                else {
                    auto slash = b.path.rfind('/');
                    merged = (slash == std::string::npos ? "" : b.path.substr(0, slash + 1)) + r.path;
                }
                t.path = removeDotSegments(merged);
            }
            t.query = r.query;
        }
    }
    return join(t);
}

}  // namespace net::url
