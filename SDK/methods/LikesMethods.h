#pragma once
// Liking and unliking an object, who liked it, and whether a member did.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorUser.h"

TAMOR_FIELDS_RESPONSE(likes_add_res, likes)
TAMOR_REQUEST(likes_add_req, "likes.add", likes_add_res, type, owner_id, item_id, access_key)

TAMOR_FIELDS_RESPONSE(likes_delete_res, likes)
TAMOR_REQUEST(likes_delete_req, "likes.delete", likes_delete_res, type, owner_id, item_id, access_key)

// {"count": n, "users": [...]}: an object always gives a `users` list (empty when "users" is
// missing) and a count (0 when it is null).
class likes_getList_res : public TamorResponse {
public:
    TamorValue count;
    TamorList<TamorUser> users;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(likes_getList_req, "likes.getList", likes_getList_res, type, owner_id, item_id, filter, friends_only,
              count, offset, page_url)

TAMOR_SCALAR_RESPONSE(likes_isLiked_res)
TAMOR_REQUEST(likes_isLiked_req, "likes.isLiked", likes_isLiked_res, type, owner_id, item_id, user_id)
