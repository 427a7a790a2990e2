#include "views/TabletDeleteMenu.h"

#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace {

// The row's long press, which knows the window its finger is in.
class RowPress : public ui::LongPressGestureRecognizer {
public:
    using ui::LongPressGestureRecognizer::LongPressGestureRecognizer;
    std::shared_ptr<ui::Window> fingerWindow() const {
        return touches().empty() ? nullptr : touches().front()->window();
    }
};

// The table under the finger as the screen shows it now. The pressed cell itself may no longer
// be in its table: a list that reloads while the finger is down (a page, a cache or playing
// change) puts its cells back into the reuse pool until the next layout.
std::shared_ptr<ui::TableView> tableUnderFinger(ui::GestureRecognizer& recognizer) {
    auto* press = dynamic_cast<RowPress*>(&recognizer);
    auto window = press ? press->fingerWindow() : nullptr;
    if (!window) return nullptr;
    window->layoutIfNeeded();
    for (auto v = window->hitTest(recognizer.locationInView(nullptr), nullptr); v; v = v->superview())
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(v)) return table;
    return nullptr;
}

}  // namespace

void TabletDeleteMenu::attachToCell(ui::TableViewCell& cell) {
    if (!core::Device::isTablet()) return;
    auto press = std::make_shared<RowPress>([this](ui::GestureRecognizer& recognizer) { performEdit(recognizer); });
    cell.contentView()->addGestureRecognizer(press);
}

void TabletDeleteMenu::performEdit(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::State::Began) return;
    auto table = tableUnderFinger(recognizer);
    if (!table) return;
    table_ = table;
    const ui::Point touch = recognizer.locationInView(table.get());
    selectedRow = table->indexPathForRowAtPoint(touch);
    if (!selectedRow) return;

    auto source = table->dataSource();
    auto delegate = table->tableDelegate();
    if (!source || !delegate) return;
    if (delegate->tableViewEditingStyleForRowAtIndexPath(*table, *selectedRow) != ui::TableViewCellEditingStyle::Delete ||
        !source->tableViewCanEditRowAtIndexPath(*table, *selectedRow))
        return;

    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems({{core::Strings::localized("Delete"), [this] { deleteRow(); }}});
    menu.setTargetRectInView({touch.x - 5, touch.y - 5, 10, 10}, table);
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
