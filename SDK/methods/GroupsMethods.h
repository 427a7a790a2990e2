#pragma once
// Communities: a member's list, lookups by id, search, members, membership, joining and leaving.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"

// A counted list whose `groups` list exists as soon as "response" is an array, so an empty
// array still tells the caller "no communities" rather than "no answer".
class groups_get_res : public TamorResponse {
public:
    TamorValue count;
    TamorList<TamorGroup> groups;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(groups_get_req, "groups.get", groups_get_res, uid, fields, filter, extended)

class groups_search_res : public groups_get_res {};
TAMOR_REQUEST(groups_search_req, "groups.search", groups_search_res, q, offset, count)

TAMOR_PLAIN_LIST_RESPONSE(groups_getById_res, TamorGroup, groups)
TAMOR_REQUEST(groups_getById_req, "groups.getById", groups_getById_res, gid, gids, fields)

TAMOR_COUNT_AND_ITEMS_RESPONSE(groups_getMembers_res, TamorUser, "users", users)
TAMOR_REQUEST(groups_getMembers_req, "groups.getMembers", groups_getMembers_res, gid, sort, offset, count)

// Either a bare number (the member flag) or an object with "member" and "request".
class groups_isMember_res : public TamorResponse {
public:
    TamorValue member;
    TamorValue request;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(groups_isMember_req, "groups.isMember", groups_isMember_res, gid, uid, extended)

TAMOR_SCALAR_RESPONSE(groups_join_res)
TAMOR_REQUEST(groups_join_req, "groups.join", groups_join_res, gid, not_sure)

TAMOR_SCALAR_RESPONSE(groups_leave_res)
TAMOR_REQUEST(groups_leave_req, "groups.leave", groups_leave_res, gid)
