#pragma once
// What a finger can tap on the screen now: every visible, enabled control, bar item, segment,
// switch, text input, link inside a label, table row, alert or sheet button and view with a tap or
// long-press recogniser, each with the point the crawler touches and the name it is known by.
// A target is kept only when a touch at its point reaches it, so what lies under a sheet, an
// alert or another view is left out.
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

namespace crawl {

struct Target {
    std::string kind;   // "button", "tab", "segment", "switch", "field", "link", "row", ...
    std::string label;  // its title or text, or where it sits when it has none
    gfx::Point at;      // in screen points
    bool longPress = false;
    // The view touched; empty once it has gone.
    std::weak_ptr<ui::View> view;
    // Tab bars and the tablet's menu: what leads from one main screen to another.
    bool navigation = false;
    // Part of what stays around every screen (the tab bar, the tablet's menu).
    bool shell = false;
    // A button of an alert or a sheet, with whether it is its cancel button.
    bool sheetButton = false;
    bool cancel = false;
    // A sheet's button drawn as the one that destroys.
    bool destructive = false;
    // A segment or tab already chosen, a field already typed into: tapping it again is meant
    // to change nothing.
    bool selected = false;
    // In a window over the main one (an alert, a sheet, a menu, a popover).
    bool overlay = false;

    // How the target is named in the report and found again after the screen was rebuilt.
    std::string key() const { return kind + " \"" + label + "\""; }
};

// Every target on screen, front-most window first; within a window in reading order.
std::vector<Target> targetsOnScreen();

// The name of a view's dynamic class, without its namespace.
std::string className(const void* object, const std::type_info& type);
template <class T>
std::string classOf(const T& object) {
    return className(&object, typeid(object));
}

}  // namespace crawl
