// The message menu of the conversation: a long press on a bubble opens the edit menu over it
// to copy the message's text or to start selecting messages; the bottom bar switches between
// the composer and the selection bar.
#include "SDK/model/TamorMessage.h"
#include "chat/ChatViewController.h"
#include "platform/core/Strings.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Pasteboard.h"

namespace {

constexpr const char* kCopyAction = "copyMessage";
constexpr const char* kSelectAction = "deleteMessage";

}  // namespace

void ChatViewController::longPress(ui::GestureRecognizer& g) {
    if (g.state() != ui::GestureRecognizer::State::Began || !ChatTable || ChatTable->isEditing()) return;
    auto content = g.view();
    auto cell = std::dynamic_pointer_cast<ChatViewCell>(content ? content->superview() : nullptr);
    if (!cell || !cell->bubbleImage) return;
    if (MessageField) MessageField->textView()->resignFirstResponder();
    if (selectedIndexPath) hideMenu(nullptr);
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuVisibleAnimated(false, false);

    // The table is turned upside down: a cell's place on screen is mirrored in its height.
    const ui::Rect bubble = cell->bubbleImage->frame();
    const ui::Rect c = cell->frame();
    const ui::Rect t = ChatTable->frame();
    const ui::Rect target{bubble.x(), t.height() - (c.y() - ChatTable->contentOffset().y + c.height()) + t.y(),
                          bubble.width(), bubble.height()};

    cell->setSelectedMy(true);
    selectedIndexPath = ChatTable->indexPathForCell(cell.get());
    selectedMessage = cell->mess();

    std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
    std::vector<ui::MenuItem> items;
    if (canPerformActionWithSender(kCopyAction))
        items.push_back({core::Strings::localized("Copy"), [weak] {
                             if (auto self = weak.lock()) self->copyMessage();
                         }});
    if (canPerformActionWithSender(kSelectAction))
        items.push_back({core::Strings::localized("EditMessage"), [weak] {
                             if (auto self = weak.lock()) self->deleteMessage();
                         }});
    menu.setMenuItems(std::move(items));
    menu.setTargetRectInView(target, view());
    menu.setMenuVisibleAnimated(true, true);
}

bool ChatViewController::canPerformActionWithSender(const std::string& action) const {
    return selectedIndexPath.has_value() && (action == kCopyAction || action == kSelectAction);
}

void ChatViewController::copyMessage() {
    if (!selectedMessage || selectedMessage->body.empty()) return;
    ui::Pasteboard::generalPasteboard().setString(selectedMessage->body.toString());
}

void ChatViewController::deleteMessage() {
    if (!ChatTable || !selectedIndexPath) return;
    const ui::IndexPath at = *selectedIndexPath;
    auto message = selectedMessage;
    ChatTable->setEditingAnimated(true, true);
    selectedMessages.clear();
    // The pressed message is the first one selected: both buttons count it.
    auto title = [](const char* key) {
        std::string format = core::Strings::localized(key);
        if (auto p = format.find("%d"); p != std::string::npos) format.replace(p, 2, "1");
        return format;
    };
    ForwardEditButton->setEnabled(true);
    DeleteEditButton->setEnabled(true);
    ForwardEditButton->setTitleForState(title("EditForward"), ui::ControlStateNormal);
    DeleteEditButton->setTitleForState(title("EditDelete"), ui::ControlStateNormal);
    updateChatViewAnimated(true);
    ChatTable->selectRowAtIndexPathAnimatedScrollPosition(at, false, ui::TableViewScrollPosition::None);
    if (message) selectedMessages.push_back(message);
    if (auto cell = std::dynamic_pointer_cast<ChatViewCell>(ChatTable->cellForRowAtIndexPath(at)))
        cell->setSelectedMy(false);
    selectedIndexPath.reset();
    selectedMessage.reset();
}

void ChatViewController::hideMenu(const core::Notification* n) {
    if (selectedIndexPath) {
        if (ChatTable)
            if (auto cell = std::dynamic_pointer_cast<ChatViewCell>(ChatTable->cellForRowAtIndexPath(*selectedIndexPath)))
                cell->setSelectedMy(false);
        selectedIndexPath.reset();
        selectedMessage.reset();
    }
    if (!n) ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, true);
}

void ChatViewController::updateChatViewAnimated(bool animated) {
    if (!isViewLoaded()) return;
    auto apply = [this] {
        const bool editing = ChatTable && ChatTable->isEditing();
        EditButtonsView->setAlpha(editing ? 1 : 0);
        for (ui::View* v : std::initializer_list<ui::View*>{AttachButton.get(), SendButton.get(), MessageBackground.get(),
                                                            ClippingView.get()})
            v->setAlpha(editing ? 0 : 1);
    };
    if (animated)
        ui::View::animateWithDurationAnimations(0.3, apply);
    else
        apply();
}
