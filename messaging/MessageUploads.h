#pragma once
// What a composing screen asks of the engine beyond sending: uploads that name who asked for
// them, and stopping the send of a message deleted before the service answered.
//
// The upload notifications ("imageDidUploaded", "videoDidUploaded" and the progress) are global;
// each carries the requester of its upload in its user info (kRequesterKey), so that a screen
// takes only its own answers. An upload started through the engine's own uploadImage or
// uploadVideoToDialog names no requester ("").
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/NotificationCenter.h"

class MessagesController;
class TamorMessage;

namespace message_uploads {

inline constexpr const char* kRequesterKey = "requester";

void uploadImage(MessagesController& engine, const std::string& path, const std::string& requester);
void uploadVideo(MessagesController& engine, const std::string& path, const std::optional<std::int64_t>& dialogId,
                 const std::string& requester);
// The requester an upload notification names ("" when none).
std::string requesterOf(const core::Notification& n);

// A message still being sent (pending, no service id yet) that the member deleted: its send
// stops wherever it is (travelling, or waiting for a captcha), so it is neither sent again nor
// reported. False when it was not pending.
bool cancelPendingMessage(MessagesController& engine, const std::shared_ptr<TamorMessage>& message);

}  // namespace message_uploads
