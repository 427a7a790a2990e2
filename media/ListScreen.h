#pragma once
// What the media and audio lists build the same way: a white screen that is all table, the
// small buttons of the header bar, the search bar heading the rows, the pull-to-refresh view
// above them, and letting go of the table and the search bar when the screen goes. Each list
// keeps its own frames and its own data. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "views/HeaderButton.h"
#include "views/PullToRefreshView.h"

class CContainerViewController;

namespace list_screen {

// Gives the screen its view: white, the size of the screen, with a table over all of it that
// grows with it, draws no separators (the rows draw their own) and takes touches alone.
std::shared_ptr<ui::TableView> loadTableView(ui::ViewController& screen);

// A header-bar button on the header pictures with that title, sized to it and taking touches
// alone; a tap calls action.
std::shared_ptr<ui::Button> headerButton(const std::string& title, header_button::Kind kind, std::function<void()> action);

// The header buttons' heights and pictures for the current orientation (either may be none).
void layoutHeaderButtons(ui::Button* back, ui::Button* plus);

// A search bar ("Search" while empty) as wide as the table, as the table's header.
std::shared_ptr<ui::SearchBar> searchHeader(ui::TableView& table, std::weak_ptr<ui::SearchBarDelegate> delegate);

// The pull-to-refresh view, placed above the table's rows.
std::shared_ptr<PullToRefreshView> pullToRefresh(ui::TableView& table);

// The screen is the first of its navigation stack: it has nothing to go back to.
bool isStackBottom(const ui::ViewController& screen);

// Titles the button "Back", sizes it to the title and, unless the screen is the first of its
// stack, puts it at the left of the header.
void showBackButton(CContainerViewController& screen, const std::shared_ptr<ui::Button>& back);

// On the tablet, while the screen shows its own header bar, the table starts at the bar's lower
// edge; embedded in the media tab the header bar is hidden and the list keeps the whole view.
void fitBelowHeaderBar(CContainerViewController& screen, ui::TableView& table);

// Cancel on the search bar: the keyboard goes and the text empties.
void clearSearch(ui::SearchBar& bar);

// The table and the search bar (either may be none) stop calling a screen that is going away.
void detach(ui::TableView* table, ui::SearchBar* searchBar);

}  // namespace list_screen
