#include "app/crawl/Reviewed.h"

#include <array>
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
    {"*", "CommentsViewController", "tap", "TableView", "the comments' tap puts the keyboard away, and it was down"},
    {"*", "CommentsViewController", "row", "*",
     "the row of the post, photo or video itself answers the taps on its parts, and the older comments' row has "
     "nothing left to load; the author's row and the comments' rows open something"},
    {"tablet", "WallViewController", "long press", "*",
     "a post the member may not delete offers no menu; the member's own posts, posts on the member's wall and every "
     "post of a community the member runs offer \"Delete\""},
    {"*", "NewsViewController", "long press", "*",
     "someone else's post offers no menu; the member's own post offers \"Delete\" (the tablet's press)"},
    {"*", "WallViewController", "tap", "ImageView",
     "the big picture of a member without profile photos opens nothing, and the picture of a post by the page's own "
     "owner scrolls the wall to its top, where it already is"},
    {"*", "WallViewController", "row", "*",
     "the page's header row (the owner's name and picture) answers its buttons, not a row tap; post rows open their "
     "comments"},
    {"*", "AlbumsViewController", "row", "2 albums", "the last row of an albums list counts them; it is no album to open"},
    {"*", "VideoAlbumsViewController", "row", "1 album", "the last row of an albums list counts them; it is no album to open"},
    {"*", "VideoView", "row", "1 album", "the last row of an albums list counts them; it is no album to open"},
    {"*", "MediaViewController", "long press", "*",
     "a long press offers deletion only of what the member may delete, not the photo albums the list makes up "
     "(all photos, photos of the member, wall and saved photos); on the phone a swipe offers it instead"},
    {"tablet", "PhotosSelectViewController", "long press", "*",
     "a long press offers deletion only of a photo the member may delete (their own, or in a community they "
     "administer); on others' photos and in a picking grid it offers nothing"},
    {"*", "SettingsView", "row", "Do not disturb*",
     "without a device's push token (a desktop has none) there is nothing to silence: the rows show as inactive"},
    // Until mended.
    {"*", "CommentsViewController", "tap", "ImageView", kFound},
    {"tablet", "NewsSearchViewController", "long press", "*", kFound},
    {"tablet", "FriendsSelectViewController", "button", "picture at*", kFound},
};

// Controls that open a window no input leaves and the crawl cannot close either.
// None is known now; the list stays for the next one found.
constexpr std::array<Entry, 0> kLockingControls{};

// Windows no input leaves, which the crawl closes as their own way out should have.
// None is known now; the list stays for the next one found.
constexpr std::array<Entry, 0> kLocks{};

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
