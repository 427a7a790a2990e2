#pragma once
// Names of the notifications the engine posts for multi-user chats, the dialog search and the
// uploads of message attachments (default centre, main thread).

// object: the messages_getChat_req carrier, its response the chat with its members' ids.
inline constexpr const char* kChatInfoDidLoaded = "chatInfoDidLoaded";
// object: the messages_getChatUsers_req, answered or failed.
inline constexpr const char* kChatListDidFinishLoading = "chatListDidFinishLoading";
// object: the messages_addChatUser_req / messages_removeChatUser_req, answered or failed.
inline constexpr const char* kUserDidAddedToChat = "userDidAddedToChat";
inline constexpr const char* kUserDidRemovedFromChat = "userDidRemovedFromChat";
// value: the new chat's id, or -1 when it was not created.
inline constexpr const char* kChatDidCreated = "chatDidCreated";
// value: 1 the results changed, -1 a search failed.
inline constexpr const char* kSearchResultsUpdated = "searchResultsUpdated";
// object: the saved photo (photos_saveMessagesPhoto_res), or none when the upload failed.
inline constexpr const char* kImageDidUploaded = "imageDidUploaded";
// value: {"owner": owner id, "vid": video id}, or none when the upload failed.
inline constexpr const char* kVideoDidUploaded = "videoDidUploaded";
// value: the fraction of the file sent so far (0 to 1), for photos and videos alike.
inline constexpr const char* kPhotoMessageUploadingProgressChanged = "photoMessageUploadingProgressChanged";
