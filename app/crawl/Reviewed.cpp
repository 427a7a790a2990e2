#include "app/crawl/Reviewed.h"

#include <string_view>

#include "platform/core/Device.h"

namespace crawl {

namespace {

struct Entry {
    std::string_view device;  // "phone", "tablet" or "*"
    std::string_view screen;  // the screen's class; "*" for any
    std::string_view kind;    // "*" for any
    std::string_view label;   // "*" for any; a trailing "*" matches a beginning
    std::string_view why;
};

bool matches(std::string_view pattern, std::string_view value) {
    if (pattern == "*") return true;
    if (!pattern.empty() && pattern.back() == '*') return value.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == value;
}

bool onThisDevice(const Entry& e) {
    return e.device == "*" || (e.device == "tablet") == (core::Device::profile()->idiom == core::Idiom::Tablet);
}

// What found dead ends wait for. The crawl found them; the lead routes each to the area that
// owns it (issue 54, item 13), and the entry goes when it is mended.
constexpr std::string_view kFound = "found by the crawl, waiting for its area (issue 54, item 13)";

// Taps that do nothing, by design or until mended.
constexpr Entry kDeadEnds[] = {
    // By design.
    {"*", "ChatViewController", "row", "*", "a message answers a long press (its menu), not a tap"},
    {"*", "ChatViewController", "tap", "TableView", "the history's tap puts the keyboard away, and it was down"},
    {"*", "BrowserViewController", "button", "Reload", "the page loads again and looks as before"},
    {"*", "BrowserViewController", "tap", "PageView", "the page, tapped where it has no link"},
    {"tablet", "MediaViewController", "row", "TableViewCell",
     "the new album form's name row, in its popover: its field has the keyboard from the start"},
    // Until mended.
    {"*", "CommentsViewController", "row", "*", kFound},
    {"*", "CommentsViewController", "tap", "TableView", "the comments' tap puts the keyboard away, and it was down"},
    {"tablet", "CommentsViewController", "button", "picture at*", kFound},
    {"tablet", "WallViewController", "long press", "*", kFound},
    {"*", "NewsViewController", "long press", "*", kFound},
    {"*", "SettingsView", "row", "Do not disturb*", kFound},
    {"*", "CommentsViewController", "tap", "ImageView", kFound},
    // The count of albums under a list.
    {"*", "AlbumsViewController", "row", "2 albums", kFound},
    {"*", "VideoAlbumsViewController", "row", "1 album", kFound},
    {"*", "VideoView", "row", "1 album", kFound},
    {"*", "MediaViewController", "long press", "*", kFound},
    {"tablet", "PhotosSelectViewController", "long press", "*", kFound},
    {"tablet", "NewsSearchViewController", "long press", "*", kFound},
    {"tablet", "BirthdayFriendsViewController", "button", "picture at*", kFound},
    {"tablet", "FriendsSelectViewController", "button", "picture at*", kFound},
    {"*", "WallViewController", "tap", "ImageView", kFound},
    {"*", "WallViewController", "row", "*", kFound},
};

// Controls that open a window no input leaves and the crawl cannot close either.
constexpr Entry kLockingControls[] = {
    {"tablet", "MediaViewController", "sheet button", "Choose from the library",
     "the videos' library picker on the tablet opens where its Cancel does not close it (found by the crawl)"},
};

// Windows no input leaves, which the crawl closes as their own way out should have.
constexpr Entry kLocks[] = {
    {"tablet", "*", "*", "ImageViewer", kFound},
    {"phone", "*", "*", "NewWallPostViewController", kFound},
};

std::string lookUp(const auto& entries, const std::string& screen, const std::string& kind, const std::string& label) {
    for (const auto& e : entries)
        if (onThisDevice(e) && matches(e.screen, screen) && matches(e.kind, kind) && matches(e.label, label))
            return std::string(e.why);
    return {};
}

}  // namespace

std::string reviewedDeadEnd(const std::string& screen, const std::string& kind, const std::string& label) {
    return lookUp(kDeadEnds, screen, kind, label);
}

std::string reviewedLockingControl(const std::string& screen, const std::string& kind, const std::string& label) {
    return lookUp(kLockingControls, screen, kind, label);
}

std::string reviewedLock(const std::string& overlay) { return lookUp(kLocks, "*", "*", overlay); }

}  // namespace crawl
