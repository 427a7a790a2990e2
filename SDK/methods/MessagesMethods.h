#pragma once
// Dialogs and history, messages by id, sending, deleting and restoring, read state, typing,
// multi-user chats, search, last activity and the long-poll server address.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorChat.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"

TAMOR_COUNTED_LIST_RESPONSE(messages_get_res, TamorMessage, messages)
TAMOR_REQUEST(messages_get_req, "messages.get", messages_get_res, out, offset, count, filters, preview_length,
              time_offset)

TAMOR_COUNTED_LIST_RESPONSE(messages_getDialogs_res, TamorMessage, messages)
TAMOR_REQUEST(messages_getDialogs_req, "messages.getDialogs", messages_getDialogs_res, uid, chat_id, offset, count,
              preview_length)

TAMOR_COUNTED_LIST_RESPONSE(messages_getHistory_res, TamorMessage, messages)
TAMOR_REQUEST(messages_getHistory_req, "messages.getHistory", messages_getHistory_res, uid, chat_id, offset, count,
              start_mid, rev)

TAMOR_COUNTED_LIST_RESPONSE(messages_getById_res, TamorMessage, messages)
TAMOR_REQUEST(messages_getById_req, "messages.getById", messages_getById_res, mid, mids, preview_length)

TAMOR_COUNTED_LIST_RESPONSE(messages_search_res, TamorMessage, messages)
TAMOR_REQUEST(messages_search_req, "messages.search", messages_search_res, q, offset, count)

// Members and chats of one search, each list in the answer's order; other kinds of match
// (addresses) are skipped.
class messages_searchDialogs_res : public TamorResponse {
public:
    TamorList<TamorUser> profiles;
    TamorList<TamorChat> items;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(messages_searchDialogs_req, "messages.searchDialogs", messages_searchDialogs_res, q, fields)

// The attachment references travel as "attachment", the longitude as "long".
TAMOR_SCALAR_RESPONSE(messages_send_res)
class messages_send_req : public TamorRequest {
public:
    TamorParam uid{this, "uid"};
    TamorParam chat_id{this, "chat_id"};
    TamorParam message{this, "message"};
    TamorParam title{this, "title"};
    TamorParam type{this, "type"};
    TamorParam forward_messages{this, "forward_messages"};
    TamorParam attachments{this, "attachment"};
    TamorParam lat{this, "lat"};
    TamorParam longt{this, "long"};
    TAMOR_METHOD("messages.send", messages_send_res)
};

TAMOR_SCALAR_RESPONSE(messages_delete_res)
TAMOR_REQUEST(messages_delete_req, "messages.delete", messages_delete_res, mids)

TAMOR_SCALAR_RESPONSE(messages_restore_res)
TAMOR_REQUEST(messages_restore_req, "messages.restore", messages_restore_res, mid)

TAMOR_SCALAR_RESPONSE(messages_deleteDialog_res)
TAMOR_REQUEST(messages_deleteDialog_req, "messages.deleteDialog", messages_deleteDialog_res, uid, chat_id, offset,
              limit)

TAMOR_SCALAR_RESPONSE(messages_markAsRead_res)
TAMOR_REQUEST(messages_markAsRead_req, "messages.markAsRead", messages_markAsRead_res, mids)

TAMOR_SCALAR_RESPONSE(messages_markAsNew_res)
TAMOR_REQUEST(messages_markAsNew_req, "messages.markAsNew", messages_markAsNew_res, mids)

TAMOR_SCALAR_RESPONSE(messages_setActivity_res)
TAMOR_REQUEST(messages_setActivity_req, "messages.setActivity", messages_setActivity_res, uid, chat_id, type)

TAMOR_SCALAR_RESPONSE(messages_createChat_res)
TAMOR_REQUEST(messages_createChat_req, "messages.createChat", messages_createChat_res, uids, title)

TAMOR_SCALAR_RESPONSE(messages_editChat_res)
TAMOR_REQUEST(messages_editChat_req, "messages.editChat", messages_editChat_res, chat_id, title)

TAMOR_SCALAR_RESPONSE(messages_addChatUser_res)
TAMOR_REQUEST(messages_addChatUser_req, "messages.addChatUser", messages_addChatUser_res, chat_id, uid)

TAMOR_SCALAR_RESPONSE(messages_removeChatUser_res)
TAMOR_REQUEST(messages_removeChatUser_req, "messages.removeChatUser", messages_removeChatUser_res, chat_id, uid)

// "users" is kept as the answer gives it.
TAMOR_FIELDS_RESPONSE(messages_getChat_res, chat_id, title, type, admin_id, users)
TAMOR_REQUEST(messages_getChat_req, "messages.getChat", messages_getChat_res, chat_id)

TAMOR_PLAIN_LIST_RESPONSE(messages_getChatUsers_res, TamorUser, users)
TAMOR_REQUEST(messages_getChatUsers_req, "messages.getChatUsers", messages_getChatUsers_res, chat_id, fields)

TAMOR_FIELDS_RESPONSE(messages_getLastActivity_res, online, time)
TAMOR_REQUEST(messages_getLastActivity_req, "messages.getLastActivity", messages_getLastActivity_res, uid)

TAMOR_FIELDS_RESPONSE(messages_getLongPollServer_res, key, server, ts)
TAMOR_PLAIN_REQUEST(messages_getLongPollServer_req, "messages.getLongPollServer", messages_getLongPollServer_res)
