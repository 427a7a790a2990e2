#pragma once
// The --send option: one message to a member, sent through the messaging engine once the
// first page of dialogs has answered; the outcome is logged.
#include <cstdint>
#include <string>

namespace app {

void sendOnStart(std::int64_t uid, const std::string& text);

}  // namespace app
