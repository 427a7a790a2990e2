#pragma once
// The row at the end of a list that is loading or has loaded: a grey spinner turning while a
// page is on its way, or, once the list is complete, a centred grey line (usually how many
// items it holds). The spinner is the content view's first subview (tag 1) and the label the
// second (tag 2). Main thread only.
#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/TableView.h"

namespace status_row {

inline constexpr int kSpinnerTag = 1;
inline constexpr int kLabelTag = 2;

struct Style {
    double spinnerY = 15;
    // The label's height from the row's top; it is 320 wide and keeps to the centre.
    double labelHeight = 50;
    // 0: as many lines as the text needs.
    int lines = 1;
    bool wordWrap = false;
    gfx::Color background = gfx::Color::clear();
};

// A reused row of that identifier, or a new one.
ui::TableViewCellPtr dequeue(ui::TableView& table, const std::string& identifier, const Style& style);
// Spinning: the spinner turns and the label hides; otherwise the spinner stops and the label
// shows text.
void show(ui::TableViewCell& cell, bool spinning, const std::string& text);

}  // namespace status_row
