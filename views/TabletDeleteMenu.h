#pragma once
// On the tablet, the wall, a board's topics, a topic's comments and the media lists (tracks,
// videos, documents, photo albums) offer besides swipe-to-delete a long press on a deletable
// row that shows the edit menu with one item, "Delete". A screen owns one of these, attaches it
// to its deletable cells and calls cancelEditing at the start of every row count of its table,
// so that any reload closes an open menu.
//
// Which rows may be deleted and what deleting does are the screen's answers as the table's data
// source and delegate (can-edit, editing style, commit).
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"

class TabletDeleteMenu {
public:
    TabletDeleteMenu() = default;
    // Closes a menu still open, whose item would otherwise call into a screen that is gone.
    ~TabletDeleteMenu() { cancelEditing(); }
    TabletDeleteMenu(const TabletDeleteMenu&) = delete;
    TabletDeleteMenu& operator=(const TabletDeleteMenu&) = delete;

    // The row the menu was last asked for, kept even when the row may not be deleted.
    std::optional<ui::IndexPath> selectedRow;

    // Gives the cell a long-press recogniser whose action is performEdit; does nothing on the
    // phone. The menu must outlive the cell's recogniser: a screen holds both.
    void attachToCell(ui::TableViewCell& cell);

    // The long press: acts on its first "began" call only.
    void performEdit(ui::GestureRecognizer& recognizer);
    // The menu's item: commits the delete of selectedRow, then closes the menu.
    void deleteRow();
    // Hides the menu and forgets the row, when there is one.
    void cancelEditing();
    // The menu offers this action only.
    static bool canPerformAction(std::string_view action) { return action == "deleteRow"; }

private:
    std::weak_ptr<ui::TableView> table_;
};
