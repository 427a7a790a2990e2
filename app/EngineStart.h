#pragma once
// Starts the messaging engine once a member is signed in: the dialogs list, the long poll and
// the unread counters; logs one line when the first page of dialogs has answered.
namespace app {

void startMessagingEngine();

}  // namespace app
