#include "chat/ChatPickers.h"
#include "platform/core/Seam.h"

namespace {
std::shared_ptr<ChatPickers>& installed() {
    static std::shared_ptr<ChatPickers> pickers;
    return pickers;
}
}  // namespace

std::shared_ptr<ChatPickers> ChatPickers::shared() { return installed(); }
void ChatPickers::setShared(std::shared_ptr<ChatPickers> pickers) { installed() = std::move(pickers); }

namespace {
const core::Seam chatPickersSeam{"ChatPickers", [] { return ChatPickers::shared() != nullptr; }};
}  // namespace
