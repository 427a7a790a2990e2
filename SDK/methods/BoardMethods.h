#pragma once
// A community's discussion board: its topics and the comments of one topic.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorPoll.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"

// {"topics": [total, topic...], "profiles": [user...], "default_order", "can_add_topics"}.
class board_getTopics_res : public TamorResponse {
public:
    TamorList<TamorTopic> topics;
    TamorValue count;
    TamorList<TamorUser> profiles;
    TamorValue default_order;
    TamorValue can_add_topics;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(board_getTopics_req, "board.getTopics", board_getTopics_res, gid, tids, offset, count, extended, order,
              preview, preview_length)

// {"comments": [total, comment...], "profiles": [user...], "poll": {...}}.
class board_getComments_res : public TamorResponse {
public:
    TamorList<TamorComment> comments;
    TamorValue count;
    TamorList<TamorUser> profiles;
    std::shared_ptr<TamorPoll> poll;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(board_getComments_req, "board.getComments", board_getComments_res, gid, tid, offset, count, extended)

TAMOR_NAMED_SCALAR_RESPONSE(board_addTopic_res, tid)
TAMOR_REQUEST(board_addTopic_req, "board.addTopic", board_addTopic_res, gid, title, text)

TAMOR_NAMED_SCALAR_RESPONSE(board_addComment_res, cid)
TAMOR_REQUEST(board_addComment_req, "board.addComment", board_addComment_res, gid, tid, text, attachments)

TAMOR_SCALAR_RESPONSE(board_deleteTopic_res)
TAMOR_REQUEST(board_deleteTopic_req, "board.deleteTopic", board_deleteTopic_res, gid, tid)

TAMOR_SCALAR_RESPONSE(board_deleteComment_res)
TAMOR_REQUEST(board_deleteComment_req, "board.deleteComment", board_deleteComment_res, gid, tid, cid)

TAMOR_SCALAR_RESPONSE(board_closeTopic_res)
TAMOR_REQUEST(board_closeTopic_req, "board.closeTopic", board_closeTopic_res, gid, tid)

TAMOR_SCALAR_RESPONSE(board_fixTopic_res)
TAMOR_REQUEST(board_fixTopic_req, "board.fixTopic", board_fixTopic_res, gid, tid)

TAMOR_SCALAR_RESPONSE(board_unfixTopic_res)
TAMOR_REQUEST(board_unfixTopic_req, "board.unfixTopic", board_unfixTopic_res, gid, tid)
