// Liking a wall post: the post's likers kept with the other likes (type "post"), and the count
// the walls show kept in step with them.
#include <algorithm>

#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

struct WallLike {
    Json* post = nullptr;
    Json* users = nullptr;
};

WallLike find(Call& c) {
    std::int64_t postId = c.params.required("post_id");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    WallLike found;
    for (auto& post : c.state.world.mutableCollection("walls"))
        if (core::jsonInt64(post, "owner_id") == owner && core::jsonInt64(post, "id") == postId) found.post = &post;
    if (!found.post) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: post_id");
    Json& likes = c.state.world.mutableCollection("likes");
    for (auto& entry : likes)
        if (core::jsonString(entry, "type") == "post" && core::jsonInt64(entry, "owner_id") == owner &&
            core::jsonInt64(entry, "item_id") == postId)
            found.users = &entry["users"];
    if (!found.users) {
        likes.push_back({{"type", "post"}, {"owner_id", owner}, {"item_id", postId}, {"users", Json::array()}});
        found.users = &likes.back()["users"];
    }
    return found;
}

// The post's count moves by one when the member's like comes or goes.
Json setLiked(Call& c, bool liked) {
    WallLike like = find(c);
    Json& users = *like.users;
    const bool was = std::find(users.begin(), users.end(), Json(c.session.uid)) != users.end();
    Json& summary = (*like.post)["likes"];
    if (!summary.is_object()) summary = {{"count", 0}, {"can_like", 1}};
    if (liked && !was) {
        users.push_back(c.session.uid);
        summary["count"] = core::jsonInt64(summary, "count") + 1;
    } else if (!liked && was) {
        users.erase(std::remove(users.begin(), users.end(), Json(c.session.uid)), users.end());
        summary["count"] = std::max<std::int64_t>(0, core::jsonInt64(summary, "count") - 1);
    }
    return {{"likes", core::jsonInt64(summary, "count")}};
}

}  // namespace

void registerWallLikeMethods(MethodRegistry& r) {
    r.add("wall.addLike", [](Call& c) { return setLiked(c, true); });
    r.add("wall.deleteLike", [](Call& c) { return setLiked(c, false); });
}

}  // namespace sim
