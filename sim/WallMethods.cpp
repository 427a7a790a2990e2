// Walls: reading a wall page with its authors, writing a post and deleting one.
#include <algorithm>

#include "sim/Content.h"
#include "sim/Paging.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

const std::vector<std::string> kAuthorFields = {"sex", "photo", "photo_rec", "photo_medium_rec", "online", "screen_name"};

// The wall's posts, newest first.
std::vector<const Json*> wallOf(const World& world, std::int64_t owner) {
    std::vector<const Json*> posts;
    for (const auto& post : world.collection("walls"))
        if (core::jsonInt64(post, "owner_id") == owner) posts.push_back(&post);
    std::stable_sort(posts.begin(), posts.end(),
                     [](const Json* a, const Json* b) { return core::jsonInt64(*a, "date") > core::jsonInt64(*b, "date"); });
    return posts;
}

// Without "extended" the answer is [total, post, ...]; with it, that list under "wall" beside
// the profiles of every author and of the wall's owner.
Json wallGet(Call& c) {
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    if (owner > 0 && !c.state.world.member(owner)) throw ServiceError(errc::BadParameter, "Invalid owner id");
    auto all = wallOf(c.state.world, owner);
    Json wall = Json::array({static_cast<std::int64_t>(all.size())});
    std::vector<std::int64_t> authors;
    if (owner > 0) authors.push_back(owner);
    for (const Json* post : page(all, c.params)) {
        wall.push_back(*post);
        std::int64_t from = core::jsonInt64(*post, "from_id");
        if (std::find(authors.begin(), authors.end(), from) == authors.end()) authors.push_back(from);
    }
    if (c.params.integer("extended") != 1) return wall;
    Json profiles = Json::array();
    Json groups = Json::array();
    if (owner < 0) authors.push_back(owner);
    for (auto id : authors) {
        if (id > 0) {
            if (Json p = c.state.world.profile(id, kAuthorFields); !p.is_null()) profiles.push_back(std::move(p));
            continue;
        }
        // Communities that wrote on the wall, in the short form of a wall answer.
        for (const auto& g : c.state.world.collection("groups")) {
            if (core::jsonInt64(g, "gid") != -id) continue;
            Json brief = Json::object();
            for (const char* key : {"gid", "name", "screen_name", "type", "is_closed", "photo", "photo_medium", "photo_big"})
                if (g.contains(key)) brief[key] = g[key];
            groups.push_back(std::move(brief));
            break;
        }
    }
    return {{"wall", std::move(wall)}, {"profiles", std::move(profiles)}, {"groups", std::move(groups)}};
}

// A post on one's own wall or on a friend's wall that lets others post.
Json wallPost(Call& c) {
    World& world = c.state.world;
    std::int64_t me = c.session.uid;
    std::int64_t owner = c.params.integer("owner_id", me);
    std::int64_t author = me;
    if (owner < 0) {
        // A community's wall: its members write on it, its administrators also as the community.
        const Json* g = content::find(world.collection("groups"), "gid", -owner);
        if (!g) throw ServiceError(errc::BadParameter, "Invalid owner id");
        const bool admin = content::adminOf(c, owner);
        const Json* members = core::jsonArrayIf(*g, "members");
        const bool member = members && std::find(members->begin(), members->end(), Json(me)) != members->end();
        if (!admin && !member) throw ServiceError(errc::AccessDenied, "Access denied: this wall is closed to you");
        if (admin && (c.params.integer("from_group") == 1 || core::jsonString(*g, "type") == "page")) author = owner;
    } else {
        const Json* wallOwner = world.member(owner);
        if (!wallOwner) throw ServiceError(errc::BadParameter, "Invalid owner id");
        if (owner != me && (!world.areFriends(owner, me) || core::jsonInt(*wallOwner, "can_post", 0) == 0))
            throw ServiceError(errc::AccessDenied, "Access denied: this wall is closed to you");
    }
    std::string text = c.params.str("message");
    Json attachments = Json::array();
    for (const auto& ref : c.params.words("attachment")) attachments.push_back(world.attachmentFor(ref));
    if (text.empty() && attachments.empty()) throw ServiceError(errc::BadParameter, "message or attachment required");

    Json& walls = world.mutableCollection("walls");
    std::int64_t id = 0;
    for (const auto& post : walls) id = std::max(id, core::jsonInt64(post, "id"));
    ++id;
    Json post = {{"id", id},
                 {"owner_id", owner},
                 {"to_id", owner},
                 {"from_id", author},
                 {"date", c.state.now()},
                 {"text", text},
                 {"comments", {{"count", 0}, {"can_post", 1}}},
                 {"likes", {{"count", 0}, {"user_likes", 0}, {"can_like", 1}, {"can_publish", 1}}},
                 {"reposts", {{"count", 0}, {"user_reposted", 0}}}};
    if (!attachments.empty()) post["attachments"] = std::move(attachments);
    if (c.params.integer("friends_only") == 1) post["friends_only"] = 1;
    if (c.params.integer("signed") == 1) post["signer_id"] = me;
    if (c.params.has("lat") && c.params.has("long"))
        post["geo"] = {{"type", "point"}, {"coordinates", c.params.str("lat") + " " + c.params.str("long")}};
    walls.push_back(std::move(post));
    return {{"post_id", id}};
}

// Deletes a post: its author, the wall's owner and a community's administrators may.
Json wallDelete(Call& c) {
    World& world = c.state.world;
    const std::int64_t me = c.session.uid;
    const std::int64_t owner = c.params.integer("owner_id", me);
    const std::int64_t id = c.params.integer("post_id");
    Json& walls = world.mutableCollection("walls");
    for (auto it = walls.begin(); it != walls.end(); ++it) {
        if (core::jsonInt64(*it, "owner_id") != owner || core::jsonInt64(*it, "id") != id) continue;
        bool admin = false;
        if (owner < 0)
            for (const auto& g : world.collection("groups"))
                if (core::jsonInt64(g, "gid") == -owner)
                    if (const Json* admins = core::jsonArrayIf(g, "admins"))
                        for (const auto& a : *admins) admin = admin || core::jsonToInt64(a) == me;
        if (core::jsonInt64(*it, "from_id") != me && owner != me && !admin)
            throw ServiceError(errc::AccessDenied, "Access denied: the post is not yours");
        walls.erase(it);
        return 1;
    }
    throw ServiceError(errc::BadParameter, "Invalid post id");
}

}  // namespace

void registerWallMethods(MethodRegistry& r) {
    r.add("wall.get", wallGet);
    r.add("wall.post", wallPost);
    r.add("wall.delete", wallDelete);
}

}  // namespace sim
