#pragma once
// What the groups list, a group's members, its board and a topic's thread share: opening a
// screen next to the current one on either device, opening the page of a member or of a
// community, the status row that spins while a page is due and else tells how many items are
// listed, and who is signed in. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
// The status row at the end of a paged list: it spins while a page is due (the list has not
// ended and holds fewer than the total, or a page is loading), else it shows endText. Answers
// whether it spins.
bool showPaging(ui::TableViewCell& cell, int listed, int total, bool loading, bool endReached, const std::string& endText);
// Adds the items of a page that the list does not hold yet (by the id idOf gives), in the
// page's order, skipping empty ones; answers whether any was new (a page of nothing new ends
// the list).
template <class Page, class T, class IdOf>
bool appendNew(const Page& page, std::vector<std::shared_ptr<T>>& list, std::map<std::int64_t, std::shared_ptr<T>>& byId,
               IdOf idOf) {
    bool added = false;
    for (const auto& item : page) {
        if (!item) continue;
        const std::int64_t id = idOf(*item);
        if (byId.count(id)) continue;
        list.push_back(item);
        byId[id] = item;
        added = true;
    }
    return added;
}
// On the tablet the list stands below the pane's 40-point header; the phone's is left as it is.
void placeListUnderTabletHeader(ui::TableView& table, const ui::View& root);
// The count in the member's plural form from the four localised keys.
std::string countText(std::int64_t count, const char* none, const char* one, const char* two, const char* three);

std::int64_t signedInMember();

}  // namespace board_rows
