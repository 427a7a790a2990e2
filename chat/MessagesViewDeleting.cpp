// Deleting a dialog from the list: the swipe (phone) or the long-press menu (tablet) asks the
// member first; a confirmed dialog leaves the engine's list, the service and the cache.
#include <algorithm>

#include "SDK/model/TamorMessage.h"
#include "chat/MessagesView.h"
#include "messaging/MessagesController.h"
#include "platform/core/Strings.h"
#include "platform/ui/MenuController.h"
#include "storage/APIStorage.h"

namespace {

bool isDialogRow(const ui::IndexPath& ip) {
    return ip.row >= 0 && static_cast<std::size_t>(ip.row) < MessagesController::sharedController()->dialogsArray.size();
}

}  // namespace

bool MessagesView::tableViewCanEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    return !isResultsTable(table) && isDialogRow(ip);
}

ui::TableViewCellEditingStyle MessagesView::tableViewEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    return !isResultsTable(table) && isDialogRow(ip) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::None;
}

void MessagesView::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                                const ui::IndexPath& ip) {
    if (style != ui::TableViewCellEditingStyle::Delete || isResultsTable(table) || !isDialogRow(ip)) return;
    deletingDialog = MessagesController::sharedController()->dialogsArray[static_cast<std::size_t>(ip.row)];
    auto alert = std::make_shared<ui::AlertView>(
        "", core::Strings::localized("DeleteDialogAlert"),
        std::static_pointer_cast<ui::AlertViewDelegate>(std::static_pointer_cast<MessagesView>(shared_from_this())),
        core::Strings::localized("No"), std::vector<std::string>{core::Strings::localized("Yes")});
    alert->show();
}

void MessagesView::alertViewDidDismissWithButtonIndex(ui::AlertView&, int buttonIndex) {
    auto confirmed = std::move(deletingDialog);
    deletingDialog.reset();
    if (buttonIndex != 1 || !confirmed) return;
    auto engine = MessagesController::sharedController();
    // The list may have been replaced while the question was shown: find the dialog again.
    const std::int64_t key = MessagesController::dialogKey(*confirmed);
    auto known = engine->dialogsByUids.find(key);
    if (known == engine->dialogsByUids.end()) return;
    auto& list = engine->dialogsArray;
    auto at = std::find(list.begin(), list.end(), known->second);
    if (at == list.end()) return;
    const int row = static_cast<int>(at - list.begin());
    const int lastRow = static_cast<int>(list.size());
    engine->removeDialog(known->second);
    APIStorage::sharedStorage()->deleteMessagesForChat(key);
    if (!MessagesTable) return;
    MessagesTable->beginUpdates();
    MessagesTable->reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{0, lastRow}}, ui::TableViewRowAnimation::Fade);
    MessagesTable->deleteRowsAtIndexPathsWithRowAnimation({ui::IndexPath{0, row}}, ui::TableViewRowAnimation::Fade);
    if (!MessagesTable->endUpdates()) MessagesTable->reloadData();
}

void MessagesView::performEditAt(const ui::IndexPath& ip, ui::Point point) {
    if (!MessagesTable || !isDialogRow(ip)) return;
    selectedRow = ip;
    view()->becomeFirstResponder();
    auto& menu = ui::MenuController::sharedMenuController();
    std::weak_ptr<MessagesView> weak = std::static_pointer_cast<MessagesView>(shared_from_this());
    menu.setMenuItems({ui::MenuItem{core::Strings::localized("Delete"), [weak] {
                                        if (auto screen = weak.lock()) screen->deleteRow();
                                    }}});
    menu.setTargetRectInView(ui::Rect{point.x - 5, point.y - 5, 10, 10}, MessagesTable);
    menu.setMenuVisibleAnimated(true, true);
}

void MessagesView::deleteRow() {
    if (selectedRow && MessagesTable)
        tableViewCommitEditingStyleForRowAtIndexPath(*MessagesTable, ui::TableViewCellEditingStyle::Delete, *selectedRow);
    cancelEditing();
}

void MessagesView::cancelEditing() {
    if (!selectedRow) return;
    ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, true);
    selectedRow.reset();
}
