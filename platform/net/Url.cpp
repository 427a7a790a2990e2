#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Url.h"

namespace net::url {
namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

std::string scheme(std::string_view u) {
    auto parsed = core::Url::parse(u);
    return parsed ? lower(parsed->scheme()) : std::string();
}

std::string path(std::string_view u) {
    auto parsed = core::Url::parse(u);
    return parsed ? parsed->path() : std::string();
}

std::string pathExtension(std::string_view u) {
    auto parsed = core::Url::parse(u);
    return parsed ? lower(parsed->pathExtension()) : std::string();
}

bool isFileURL(std::string_view u) { return scheme(u) == "file"; }

std::optional<std::string> filePath(std::string_view u) {
    auto parsed = core::Url::parse(u);
    if (!parsed || !parsed->isFileUrl()) return std::nullopt;
    if (std::string host = parsed->host(); !host.empty() && host != "localhost") return std::nullopt;
    return parsed->decodedPath();
}

std::string fileURLWithPath(std::string_view localPath) { return core::Url::fromFilePath(localPath).string(); }

std::string resolve(std::string_view ref, std::string_view base) {
    if (ref.empty()) return std::string(base);
    auto parsedBase = core::Url::parse(base);
    if (!parsedBase) return std::string(ref);
    auto resolved = core::Url::resolve(ref, *parsedBase);
    return resolved ? resolved->string() : std::string(ref);
}

}  // namespace net::url
