#include "platform/core/MimeType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace core {

std::string mimeTypeForExtension(std::string_view extension) {
    // Sorted by extension for the binary search below.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 44> table{{
        {"3gp", "video/3gpp"},         {"aac", "audio/aac"},         {"avi", "video/x-msvideo"},
        {"bmp", "image/bmp"},          {"caf", "audio/x-caf"},       {"css", "text/css"},
        {"csv", "text/csv"},           {"cur", "image/x-win-bitmap"}, {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"flv", "video/x-flv"},        {"gif", "image/gif"},         {"gz", "application/gzip"},
        {"htm", "text/html"},          {"html", "text/html"},        {"ico", "image/x-icon"},
        {"jpeg", "image/jpeg"},        {"jpg", "image/jpeg"},        {"js", "text/javascript"},
        {"json", "application/json"},  {"m4a", "audio/mp4"},         {"m4v", "video/x-m4v"},
        {"mov", "video/quicktime"},    {"mp3", "audio/mpeg"},        {"mp4", "video/mp4"},
        {"mpeg", "video/mpeg"},        {"mpg", "video/mpeg"},        {"oga", "audio/ogg"},
        {"ogg", "audio/ogg"},          {"pdf", "application/pdf"},   {"png", "image/png"},
        {"ppt", "application/vnd.ms-powerpoint"},                     {"rtf", "text/rtf"},
        {"svg", "image/svg+xml"},      {"tif", "image/tiff"},        {"tiff", "image/tiff"},
        {"txt", "text/plain"},         {"wav", "audio/wav"},         {"webm", "video/webm"},
        {"webp", "image/webp"},        {"xls", "application/vnd.ms-excel"},
        {"xml", "application/xml"},    {"zip", "application/zip"},   {"zst", "application/zstd"},
    }};
    static_assert(std::is_sorted(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; }));
    std::string ext(extension.substr(!extension.empty() && extension[0] == '.' ? 1 : 0));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = std::lower_bound(table.begin(), table.end(), ext,
                               [](const auto& entry, const std::string& key) { return entry.first < key; });
    if (it == table.end() || it->first != ext) return {};
    return std::string(it->second);
}

}  // namespace core
