#pragma once
// The --send option: one message to a member, sent through the messaging engine once the
// first page of dialogs has answered; the outcome is logged.
#include <cstdint>
#include <functional>
#include <string>

namespace app {

void sendOnStart(std::int64_t uid, const std::string& text);

// Runs work once, after the first page of dialogs answered or failed, so what it sends joins
// a loaded list.
void afterFirstDialogsPage(std::function<void()> work);
// Sends text with the attachment references attach (may be empty) to member uid through the
// engine and logs the message's id, or its local id when the send failed.
void sendMessageAndLog(std::int64_t uid, const std::string& text, const std::string& attach);

}  // namespace app
