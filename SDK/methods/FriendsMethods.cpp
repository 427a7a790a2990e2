#include "SDK/methods/FriendsMethods.h"

#include "SDK/methods/AnswerMembers.h"

void friends_get_res::readResponse(const core::Json& r) {
    if (!r.is_array() || r.empty()) return;
    users.emplace();
    users->reserve(r.size());
    if (r[0].is_object()) {
        for (const auto& member : readModels<TamorUser>(r)) users->emplace_back(member);
    } else {
        // Bare ids. An object among them cannot be an id, so it is left out rather than kept
        // as something no caller expects.
        for (const auto& id : r)
            if (!id.is_object() && !id.is_array()) users->emplace_back(id);
    }
}

void subscriptions_getFollowers_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    readField(r, "count", count);
    users = readModels<TamorUser>(tamor_answer::member(r, "users"));
}
