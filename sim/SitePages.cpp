#include "sim/SitePages.h"

namespace sim {
namespace {

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string document(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
           "<title>" + escapeHtml(title) + "</title></head><body style=\"font-family:sans-serif;margin:12px\">" + body +
           "</body></html>";
}

}  // namespace

SitePage sitePage(const core::Json& pages, const std::string& path) {
    if (pages.is_array()) {
        for (const auto& page : pages) {
            const std::string at = core::jsonString(page, "path");
            const bool under = at.size() > 1 && at.back() == '/' && path.size() > at.size() && path.rfind(at, 0) == 0;
            if (at.empty() || (path != at && !under)) continue;
            const std::string title = core::jsonString(page, "title");
            return {200, document(title, "<h1>" + escapeHtml(title) + "</h1>" + core::jsonString(page, "html"))};
        }
    }
    return {404, document("Page not found", "<h1>Page not found</h1><p>There is no page at " + escapeHtml(path) +
                                                " on this site.</p><p><a href=\"/\">Home</a></p>")};
}

}  // namespace sim
