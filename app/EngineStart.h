#pragma once
// Starts the messaging engine once a member is signed in (unless the phone root has started
// it): the dialogs list, the long poll and the unread counters. Logs one line when the first
// page of dialogs has answered, then loads the newest history page of the first dialog and
// logs how many messages it held.
namespace app {

void startMessagingEngine();

}  // namespace app
