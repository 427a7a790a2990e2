#include "app/crawl/Reviewed.h"

#include <string_view>

namespace crawl {

namespace {

struct Entry {
    std::string_view screen;  // "*" for any
    std::string_view kind;    // "*" for any
    std::string_view label;   // "*" for any; a trailing "*" matches a beginning
    std::string_view why;
};

bool matches(std::string_view pattern, std::string_view value) {
    if (pattern == "*") return true;
    if (!pattern.empty() && pattern.back() == '*') return value.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == value;
}

// Reviewed dead ends. Each names what mends it.
constexpr Entry kDeadEnds[] = {
    // A message answers a long press with its menu; a plain tap on its row chooses nothing.
    {"ChatViewController", "row", "*", "a message's row answers a long press (its menu), not a tap"},
    // A tap on the history puts the keyboard or the panel away: with neither up, nothing shows.
    {"ChatViewController", "tap", "TableView", "the history's tap puts the keyboard away; it was down"},
    // The same page loaded again looks the same.
    {"BrowserViewController", "button", "Reload", "the page loads again and looks as before"},
    {"ImageViewer", "button", "Close", "the photo viewer's Close does nothing on the tablet (found by the crawl; for the photo viewer's owner)"},
    // The page itself, tapped where it shows no link.
    {"BrowserViewController", "tap", "PageView", "a page tapped where it has no link"},
};

constexpr Entry kLockingControls[] = {
    {"SettingsView", "*", "Change photo", "Settings' Change photo shows nothing and keeps the input (issue 54, item 5)"},
};

constexpr Entry kLocks[] = {
    {"*", "*", "ImageViewer", "the photo viewer's Close does nothing on the tablet (found by the crawl; for the photo viewer's owner)"},
    {"*", "sheet", "sheet*", "an action sheet takes no touch yet (issue 54, item 1, being mended on the sheets branch)"},
};

}  // namespace

std::string reviewedDeadEnd(const std::string& screen, const std::string& kind, const std::string& label) {
    for (const auto& e : kDeadEnds)
        if (!e.why.empty() && matches(e.screen, screen) && matches(e.kind, kind) && matches(e.label, label))
            return std::string(e.why);
    return {};
}

std::string reviewedLockingControl(const std::string& screen, const std::string& kind, const std::string& label) {
    for (const auto& e : kLockingControls)
        if (matches(e.screen, screen) && matches(e.kind, kind) && matches(e.label, label)) return std::string(e.why);
    return {};
}

std::string reviewedLock(const std::string& overlay) {
    for (const auto& e : kLocks)
        if (matches(e.label, overlay)) return std::string(e.why);
    return {};
}

}  // namespace crawl
