#pragma once
// Where the program stands, as the crawler tells screens apart: the screen in front and how
// many screens lie under it, what is presented over them, and the alerts, sheets, menus and
// popovers above.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace crawl {

struct ScreenState {
    std::string screen;     // the class of the screen in front of the main window
    std::string title;      // its title, for the report
    int depth = 0;          // screens pushed (phone) or panes open (tablet), the main one counting 1
    std::string presented;  // the class of the screen presented over the root, if any
    std::vector<std::string> overlays;  // alerts, sheets, menus, popovers, banners, front last
    bool keyboard = false;  // the on-screen keyboard is up
    // The view of the screen in front (the presented one when there is one); not compared.
    std::weak_ptr<ui::View> frontView;

    // The screen as the crawl visits it once: which screen, on what, under which overlays.
    std::string screenKey() const;
    // The whole state: two states with the same key show the same screen.
    std::string key() const;
    // How the report names it.
    std::string describe() const;
    bool hasOverlay() const { return !overlays.empty(); }
    // The screen a person looks at: the presented one, else the one in front.
    const std::string& front() const { return presented.empty() ? screen : presented; }
};

ScreenState currentState();

// What a tap changed between two states, in words ("pushed ProfileViewController", "an
// alert: ..."); empty when the screens are the same.
std::string stateChange(const ScreenState& before, const ScreenState& after);

}  // namespace crawl
