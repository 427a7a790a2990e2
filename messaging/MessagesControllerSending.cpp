// New messages, sending, read marking and opening a dialog.
#include "messaging/MessagesController.h"

void MessagesController::loadMessages(const std::vector<std::int64_t>&) {}
void MessagesController::sendMessageWithAttachWithForwarded(const std::shared_ptr<TamorMessage>&, const std::string&,
                                                            const std::optional<std::string>&) {}
void MessagesController::markMessagesAsRead(const std::vector<std::shared_ptr<TamorMessage>>&) {}
void MessagesController::openChat(std::int64_t) {}
void MessagesController::didTapNotificationDialog(const std::shared_ptr<TamorMessage>&) {}
void MessagesController::loadForwardedUsers(const std::vector<std::int64_t>&) {}
std::shared_ptr<TamorRequest> MessagesController::loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(
    const std::shared_ptr<TamorMessage>&, int, int, const std::optional<std::int64_t>&, bool) {
    return nullptr;
}
