#include "views/TabletDeleteMenu.h"

#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/MenuController.h"

void TabletDeleteMenu::attachToCell(ui::TableViewCell& cell) {
    if (!core::Device::isTablet()) return;
    auto press = std::make_shared<ui::LongPressGestureRecognizer>(
        [this](ui::GestureRecognizer& recognizer) { performEdit(recognizer); });
    cell.contentView()->addGestureRecognizer(press);
}

void TabletDeleteMenu::performEdit(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::State::Began) return;
    auto content = recognizer.view();
    auto cell = content ? std::dynamic_pointer_cast<ui::TableViewCell>(content->superview()) : nullptr;
    auto table = cell ? std::dynamic_pointer_cast<ui::TableView>(cell->superview()) : nullptr;
    if (!table) return;
    table_ = table;
    selectedRow = table->indexPathForCell(cell.get());
    if (!selectedRow) return;

    auto source = table->dataSource();
    auto delegate = table->tableDelegate();
    if (!source || !delegate) return;
    if (delegate->tableViewEditingStyleForRowAtIndexPath(*table, *selectedRow) != ui::TableViewCellEditingStyle::Delete ||
        !source->tableViewCanEditRowAtIndexPath(*table, *selectedRow))
        return;

    const ui::Point touch = recognizer.locationInView(cell.get());
    const ui::Rect cellFrame = cell->frame();
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems({{core::Strings::localized("Delete"), [this] { deleteRow(); }}});
    menu.setTargetRectInView({touch.x + cellFrame.x() - 5, touch.y + cellFrame.y() - 5, 10, 10}, table);
    menu.setMenuVisibleAnimated(true, true);
}

void TabletDeleteMenu::deleteRow() {
    auto table = table_.lock();
    if (selectedRow && table) {
        if (auto source = table->dataSource())
            source->tableViewCommitEditingStyleForRowAtIndexPath(*table, ui::TableViewCellEditingStyle::Delete,
                                                                 *selectedRow);
    }
    cancelEditing();
}

void TabletDeleteMenu::cancelEditing() {
    if (!selectedRow) return;
    ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, true);
    selectedRow.reset();
}
