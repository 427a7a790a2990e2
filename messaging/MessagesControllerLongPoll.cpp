// The long-poll event loop.
#include "messaging/MessagesController.h"

void MessagesController::getLongPollServer() {}
void MessagesController::connectToLongPollServer() {}
void MessagesController::parseLongPollResponce(const std::optional<core::Json>&) {}
void MessagesController::loadChatInfo(std::int64_t) {}
