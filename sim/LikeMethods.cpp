// Likes from the world's "likes" collection: one entry per liked object with its likers.
#include <algorithm>

#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

const char* const kTypes[] = {"post", "comment", "photo", "audio", "video", "note", "topic_comment", "photo_comment", "video_comment"};

struct Target {
    std::string type;
    std::int64_t owner = 0;
    std::int64_t item = 0;
};

Target target(Call& c) {
    Target t{c.params.str("type"), c.params.integer("owner_id", c.session.uid), c.params.required("item_id")};
    if (std::none_of(std::begin(kTypes), std::end(kTypes), [&](const char* k) { return t.type == k; }))
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: type");
    return t;
}

// The likers of the object; created empty when create is set, else nullptr when none.
Json* likers(Call& c, const Target& t, bool create) {
    Json& all = c.state.world.mutableCollection("likes");
    for (auto& entry : all)
        if (core::jsonString(entry, "type") == t.type && core::jsonInt64(entry, "owner_id") == t.owner && core::jsonInt64(entry, "item_id") == t.item)
            return &entry["users"];
    if (!create) return nullptr;
    all.push_back({{"type", t.type}, {"owner_id", t.owner}, {"item_id", t.item}, {"users", Json::array()}});
    return &all.back()["users"];
}

bool contains(const Json& users, std::int64_t uid) {
    return users.is_array() && std::find(users.begin(), users.end(), Json(uid)) != users.end();
}

Json likesAdd(Call& c) {
    Json& users = *likers(c, target(c), true);
    if (!contains(users, c.session.uid)) users.push_back(c.session.uid);
    return {{"likes", users.size()}};
}

Json likesDelete(Call& c) {
    Json* users = likers(c, target(c), false);
    if (!users) return {{"likes", 0}};
    users->erase(std::remove(users->begin(), users->end(), Json(c.session.uid)), users->end());
    return {{"likes", users->size()}};
}

// The likers' ids, newest first; friends_only 1 keeps the caller's friends.
Json likesGetList(Call& c) {
    Json* users = likers(c, target(c), false);
    std::vector<Json> ids;
    if (users)
        for (auto it = users->rbegin(); it != users->rend(); ++it)
            if (c.params.integer("friends_only") != 1 || c.state.world.areFriends(c.session.uid, core::jsonToInt64(*it)))
                ids.push_back(*it);
    Json out = Json::array();
    for (auto& id : content::page(ids, c.params, 100, 1000)) out.push_back(std::move(id));
    return {{"count", ids.size()}, {"users", std::move(out)}};
}

Json likesIsLiked(Call& c) {
    Json* users = likers(c, target(c), false);
    return users && contains(*users, c.params.integer("user_id", c.session.uid)) ? 1 : 0;
}

}  // namespace

void registerLikeMethods(MethodRegistry& r) {
    r.add("likes.add", likesAdd);
    r.add("likes.delete", likesDelete);
    r.add("likes.getList", likesGetList);
    r.add("likes.isLiked", likesIsLiked);
}

}  // namespace sim
