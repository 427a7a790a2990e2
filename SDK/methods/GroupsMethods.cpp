#include "SDK/methods/GroupsMethods.h"

void groups_get_res::readResponse(const core::Json& r) {
    if (!r.is_array()) return;
    groups.emplace();
    readCountedList(r, count, groups);
}

void groups_isMember_res::readResponse(const core::Json& r) {
    if (r.is_number()) {
        member = r;
        return;
    }
    readField(r, "member", member);
    readField(r, "request", request);
}
