#pragma once
// Friends, member profiles and search, followers and favourite members.
#include <variant>

#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorFriendRequest.h"
#include "SDK/model/TamorUser.h"

// The friends list comes either as member objects or, without "fields", as bare ids; `users`
// holds members or the ids as received, whichever the first element says.
class friends_get_res : public TamorResponse {
public:
    // Each element is a TamorUser or the id itself (a number as received).
    std::optional<std::vector<std::variant<std::shared_ptr<TamorUser>, core::Json>>> users;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(friends_get_req, "friends.get", friends_get_res, uid, lid, fields, name_case, order, offset, count,
              random, timestamp)

TAMOR_PLAIN_LIST_RESPONSE(friends_getRequests_res, TamorFriendRequest, users)
TAMOR_REQUEST(friends_getRequests_req, "friends.getRequests", friends_getRequests_res, offset, count, need_mutual,
              need_messages)

TAMOR_PLAIN_LIST_RESPONSE(friends_getSuggestions_res, TamorUser, users)
TAMOR_REQUEST(friends_getSuggestions_req, "friends.getSuggestions", friends_getSuggestions_res, offset, count, filter)

TAMOR_PLAIN_LIST_RESPONSE(friends_getMutual_res, TamorUser, users)
TAMOR_REQUEST(friends_getMutual_req, "friends.getMutual", friends_getMutual_res, target_uid, source_uid)

TAMOR_PLAIN_LIST_RESPONSE(friends_getByPhones_res, TamorUser, users)
TAMOR_REQUEST(friends_getByPhones_req, "friends.getByPhones", friends_getByPhones_res, phones, fields)

TAMOR_SCALAR_RESPONSE(friends_add_res)
TAMOR_REQUEST(friends_add_req, "friends.add", friends_add_res, uid, text)

TAMOR_SCALAR_RESPONSE(friends_delete_res)
TAMOR_REQUEST(friends_delete_req, "friends.delete", friends_delete_res, uid)

TAMOR_SCALAR_RESPONSE(friends_deleteAllRequests_res)
TAMOR_PLAIN_REQUEST(friends_deleteAllRequests_req, "friends.deleteAllRequests", friends_deleteAllRequests_res)

TAMOR_PLAIN_LIST_RESPONSE(users_get_res, TamorUser, users)
TAMOR_REQUEST(users_get_req, "users.get", users_get_res, uids, fields, name_case)

TAMOR_COUNTED_LIST_RESPONSE(users_search_res, TamorUser, users)
TAMOR_REQUEST(users_search_req, "users.search", users_search_res, q, fields, offset, count)

// Followers: `users` exists as soon as the answer is an object, even without a "users" array.
class subscriptions_getFollowers_res : public TamorResponse {
public:
    TamorValue count;
    TamorList<TamorUser> users;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(subscriptions_getFollowers_req, "subscriptions.getFollowers", subscriptions_getFollowers_res, uid,
              offset, count)

TAMOR_COUNTED_LIST_RESPONSE(fave_getUsers_res, TamorUser, users)
TAMOR_REQUEST(fave_getUsers_req, "fave.getUsers", fave_getUsers_res, fields)
