#pragma once
// The few pieces of a URL text that loading needs, on URL texts: scheme, path, extension, the
// local path of a file URL, and resolving a reference against a base.
#include <optional>
#include <string>
#include <string_view>

namespace net::url {

// Lower-cased scheme ("http"), or "" when the text has none.
std::string scheme(std::string_view url);
// The path component, still percent-escaped ("" when none).
std::string path(std::string_view url);
// The last path component's extension without the dot, lower-cased ("" when none).
std::string pathExtension(std::string_view url);
bool isFileURL(std::string_view url);
// The unescaped local path of a "file://" URL, or nullopt for any other URL.
std::optional<std::string> filePath(std::string_view url);
// "file://" plus the escaped local path.
std::string fileURLWithPath(std::string_view path);
// ref resolved against base; an empty ref gives base unchanged.
std::string resolve(std::string_view ref, std::string_view base);

}  // namespace net::url
