#include "chat/ChatPickers.h"

namespace {
std::shared_ptr<ChatPickers>& installed() {
    static std::shared_ptr<ChatPickers> pickers;
    return pickers;
}
}  // namespace

std::shared_ptr<ChatPickers> ChatPickers::shared() { return installed(); }
void ChatPickers::setShared(std::shared_ptr<ChatPickers> pickers) { installed() = std::move(pickers); }
