// The one-second timer's work and the unread counters refresh.
#include "messaging/MessagesController.h"

void MessagesController::updatePrintingUsers() {}
void MessagesController::updateUnreadMessages() {}
