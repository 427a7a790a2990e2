#pragma once
// What a step needs of the main screens on either device: the phone's tabs and its navigation
// stack, or the tablet's menu and its panes. A step that goes through these runs on both.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/tour/TourDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "shell/ShellNeighbours.h"

class UIFastLabel;
class WallViewController;

namespace tour {

bool isTablet(const Driver& d);

// The screen in front: the top of the phone's navigation stack, the last pane on the tablet.
ui::ViewControllerPtr frontScreen();

// Closes the screens steps opened over the main ones: on the phone with up to `most` Back
// buttons of the title bar, on the tablet every pane but the first.
void backToMain(Driver& d, int most = 4);

// A main screen: the phone's tab, or the tablet menu's screen (null until its row was chosen).
ui::ViewControllerPtr mainScreen(ShellNeighbours::Tab tab);

// Chooses a row of the tablet's menu by its title key; false on the phone or when it failed.
bool chooseMenuRow(Driver& d, const char* titleKey);

// A main screen by its title key: the phone's tab, the tablet's menu row.
bool showMainTab(Driver& d, const char* titleKey);

// Runs until the wall page in front (or the own page of the Profile tab) has its wall's first page: loaded now, or before (the own
// page keeps its posts between visits, so no new answer need come).
bool waitForWallPage(Driver& d);

// Taps the counter of the wall page in front (or of the Profile tab's own page) whose kind is
// `code` ("g" the groups, "top" the board, ...); false when the page has none on screen.
bool tapPageCounter(Driver& d, const std::string& code);

// Shows the wall side of a page (its first segment), tapped.
bool showPageWall(Driver& d, WallViewController& page);

// Opens a conversation as a finger does: the Messages tab (the tablet's Messages row), then the
// dialog's row by its name (the member's, or the chat's title); waits for its history.
bool openConversation(Driver& d, std::int64_t uid, std::int64_t chatId);

// Drags a finger from `from` to `to` over `seconds` and lets it rest there before lifting it:
// a list let go by a resting finger stops where the finger left it instead of coasting on a
// way that depends on the run's timing, so a picture after it is the same every run.
bool dragAndRest(Driver& d, gfx::Point from, gfx::Point to, double seconds);

// Taps the middle of a view, as a finger on it; false when it is not on screen.
bool tapView(Driver& d, const ui::View* view);

// Where a view's rectangle lies on screen, in the window coordinates taps take.
ui::Rect onScreen(const ui::View& view, const ui::Rect& rect);

// Drags the list (a scroll view) as a finger does until `target`, asked again after each drag
// (in window coordinates, as onScreen gives), lies inside the list's visible part; the finger
// rests before it lifts, so the list does not coast. False when it could not be brought there.
bool dragIntoView(Driver& d, const ui::View& list, const std::function<std::optional<ui::Rect>()>& target);

// Taps a name in the list on screen, flicking the list to bring it into view: towards the top
// first (the list may be left scrolled), then down the list; each flick coasts to a stop first.
bool tapNameInList(Driver& d, const std::string& name);

// The middle of the first link drawn in the label, in the label's coordinates; none when the
// label draws no link.
std::optional<ui::Point> pointOnALink(UIFastLabel& label);

// A list's row brought into view by drags, then tapped at a fraction of its width and height.
bool tapListRow(Driver& d, ui::TableView& table, const ui::IndexPath& row, double across = 0.5, double down = 0.5);

// Taps the right-hand item of the front-most title bar (a conversation's members button).
bool tapTitleBarRight(Driver& d);

// Leaves what the steps before opened, then shows the Media tab on a segment (0 music, 1 videos,
// 2 photo albums; the tablet menu's row for it) and waits for `shows` on it. Defined with the
// Media tab's steps.
bool openMediaSegment(Driver& d, int segment, const std::string& shows);

// The screen presented over the root (a player, a form), or null.
ui::ViewControllerPtr presentedScreen();

}  // namespace tour
