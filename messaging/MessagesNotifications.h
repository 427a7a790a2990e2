#pragma once
// Names of the notifications the engine posts on the default centre (main thread).

// value: 0 a page failed, 1 a first page replaced the list, 2 the list changed otherwise.
inline constexpr const char* kDialogsDidFinishLoadingWithStatus = "dialogsDidFinishLoadingWithStatus";
// No object: counters changed.
inline constexpr const char* kCountersDidChanged = "countersDidChanged";
// value: the message id.
inline constexpr const char* kMessageDidDeleted = "messageDidDeleted";
// value: {"mid": id, "read": bool}.
inline constexpr const char* kMessageReadStateChanged = "messageReadStateChanged";
// value: {"mid": id, "delete": bool}.
inline constexpr const char* kMessageDeleteStateChanged = "messageDeleteStateChanged";
// "userBecomeOnline" and "userBecomeOffline" (value: the member id) are the cache's names
// (storage/APIStorage.h), which the engine posts too.
// value: a dialog key.
inline constexpr const char* kUserPrintUpdate = "userPrintUpdate";
// object: a messages_getById_req whose response holds the new messages.
inline constexpr const char* kDidRecievedNewMessages = "didRecievedNewMessages";
// object: the sent TamorMessage.
inline constexpr const char* kMessageDidSended = "messageDidSended";
// object: a failed TamorMessage; value: true once its write to the cache has committed (it
// survives a restart from then on), false when the write failed.
inline constexpr const char* kFailedMessageKeptForResend = "failedMessageKeptForResend";
// No object: bracket the notifications of one batch of new messages.
inline constexpr const char* kBeginChatTableTransaction = "beginChatTableTransaction";
inline constexpr const char* kEndChatTableTransaction = "endChatTableTransaction";
// object: the finished users_get_req.
inline constexpr const char* kForwardedUsersDidLoaded = "forwardedUsersDidLoaded";
// object: the history carrier (messages_getHistory_req).
inline constexpr const char* kDialogHistoryDidFinishLoadingWithStatus = "dialogHistoryDidFinishLoadingWithStatus";
