#pragma once
// Wall posts, their likes and their comments.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"

TAMOR_FIELDS_RESPONSE(wall_addComment_res, cid)
TAMOR_REQUEST(wall_addComment_req, "wall.addComment", wall_addComment_res, owner_id, post_id, text, reply_to_cid,
              attachments)

TAMOR_FIELDS_RESPONSE(wall_addLike_res, likes, reposts, reposted_post_id)
TAMOR_REQUEST(wall_addLike_req, "wall.addLike", wall_addLike_res, owner_id, post_id, repost, message)

TAMOR_SCALAR_RESPONSE(wall_delete_res)
TAMOR_REQUEST(wall_delete_req, "wall.delete", wall_delete_res, owner_id, post_id)

TAMOR_SCALAR_RESPONSE(wall_deleteComment_res)
TAMOR_REQUEST(wall_deleteComment_req, "wall.deleteComment", wall_deleteComment_res, owner_id, cid)

TAMOR_FIELDS_RESPONSE(wall_deleteLike_res, likes)
TAMOR_REQUEST(wall_deleteLike_req, "wall.deleteLike", wall_deleteLike_res, owner_id, post_id)

// A wall page: "wall" as [total, post, post, ...] beside the posts' authors. The three lists
// exist whenever the answer is an object; nothing is joined here.
class wall_get_res : public TamorResponse {
public:
    TamorValue count;
    TamorList<TamorPost> posts;
    TamorList<TamorUser> profiles;
    TamorList<TamorGroup> groups;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(wall_get_req, "wall.get", wall_get_res, owner_id, offset, count, filter, extended)

TAMOR_COUNTED_LIST_RESPONSE(wall_getComments_res, TamorComment, comments)
class wall_getComments_req : public TamorRequest {
public:
    wall_getComments_req() { v = "4.4"; }
    TamorParam owner_id{this, "owner_id"};
    TamorParam post_id{this, "post_id"};
    TamorParam offset{this, "offset"};
    TamorParam count{this, "count"};
    TamorParam sort{this, "sort"};
    TamorParam need_likes{this, "need_likes"};
    TamorParam preview_length{this, "preview_length"};
    TamorParam v{this, "v"};
    TAMOR_METHOD("wall.getComments", wall_getComments_res)
};

// Three properties travel under other names: `signed` and `long` are reserved words here, and
// the service calls the attachment list "attachment" on this method.
TAMOR_FIELDS_RESPONSE(wall_post_res, post_id)
class wall_post_req : public TamorRequest {
public:
    TamorParam owner_id{this, "owner_id"};
    TamorParam message{this, "message"};
    TamorParam attachments{this, "attachment"};
    TamorParam services{this, "services"};
    TamorParam from_group{this, "from_group"};
    TamorParam friends_only{this, "friends_only"};
    TamorParam signed_{this, "signed"};
    TamorParam lat{this, "lat"};
    TamorParam longt{this, "long"};
    TAMOR_METHOD("wall.post", wall_post_res)
};
