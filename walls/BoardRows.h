#pragma once
// What the groups list, a group's members, its board and a topic's thread share: opening a
// screen next to the current one on either device, opening the page of a member or of a
// community, the status row that spins while a page is due and else tells how many items are
// listed, and who is signed in. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace board_rows {

// A pane next to `from` on the tablet and a push on the phone's navigation stack (the root's
// when `from` has none); on each device the other step does nothing.
void open(const ui::ViewControllerPtr& screen, ui::ViewController& from);
// The page of a member (owner > 0) or of the community -owner, the open one when there is one
// for the cached object, else a new page. Nothing for an owner the cache does not know.
void openOwnerPage(std::int64_t owner, ui::ViewController& from);

// The status row: a grey spinner centred at spinnerY, hidden when stopped, and a label as
// high as the row, centred. Reused under "LoadingCell".
ui::TableViewCellPtr statusCell(ui::TableView& table, double height, double spinnerY, bool whiteBackground);
// Spinning hides the label; else the spinner stops and the label shows text.
void showStatus(ui::TableViewCell& cell, bool spinning, const std::string& text);
// The count in the member's plural form from the four localised keys.
std::string countText(std::int64_t count, const char* none, const char* one, const char* two, const char* three);

std::int64_t signedInMember();

}  // namespace board_rows
