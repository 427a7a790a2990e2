// The news feed (the posts on the walls of the caller and the caller's friends) and the caller's
// feedback list.
#include <algorithm>
#include <set>

#include "sim/Paging.h"
#include "sim/SimState.h"

namespace sim {
namespace {

const std::vector<std::string> kSourceFields = {"sex", "photo", "photo_rec", "photo_medium_rec", "online", "screen_name"};

// A wall post as a feed item: the post's own fields beside its source and type.
Json itemFor(const Json& post) {
    Json item = post;
    item.erase("id");
    item.erase("owner_id");
    item["type"] = "post";
    item["source_id"] = core::jsonInt64(post, "owner_id");
    item["post_id"] = core::jsonInt64(post, "id");
    return item;
}

Json newsfeedGet(Call& c) {
    const World& world = c.state.world;
    std::int64_t me = c.session.uid;
    auto friends = world.friendsOf(me);
    std::set<std::int64_t> sources(friends.begin(), friends.end());
    sources.insert(me);
    auto start = c.params.optInteger("start_time");
    auto end = c.params.optInteger("end_time");

    std::vector<const Json*> posts;
    for (const auto& post : world.collection("walls")) {
        std::int64_t date = core::jsonInt64(post, "date");
        if (!sources.count(core::jsonInt64(post, "owner_id"))) continue;
        if ((start && date < *start) || (end && date > *end)) continue;
        posts.push_back(&post);
    }
    std::stable_sort(posts.begin(), posts.end(),
                     [](const Json* a, const Json* b) { return core::jsonInt64(*a, "date") > core::jsonInt64(*b, "date"); });

    Params paging = c.params;
    if (!paging.has("count")) paging = Params(Json{{"offset", c.params.integer("offset")}, {"count", 50}});
    auto shown = page(posts, paging);
    Json items = Json::array();
    std::vector<std::int64_t> people;
    auto mention = [&](std::int64_t uid) {
        if (uid > 0 && std::find(people.begin(), people.end(), uid) == people.end()) people.push_back(uid);
    };
    for (const Json* post : shown) {
        items.push_back(itemFor(*post));
        mention(core::jsonInt64(*post, "owner_id"));
        mention(core::jsonInt64(*post, "from_id"));
    }
    Json profiles = Json::array();
    for (auto uid : people)
        if (Json p = world.profile(uid, kSourceFields); !p.is_null()) profiles.push_back(std::move(p));

    Json out = {{"items", std::move(items)}, {"profiles", std::move(profiles)}, {"groups", Json::array()}};
    std::int64_t next = paging.integer("offset") + static_cast<std::int64_t>(shown.size());
    if (next < static_cast<std::int64_t>(posts.size())) {
        out["new_offset"] = next;
        out["new_from"] = std::to_string(next);
    }
    return out;
}

// The caller's feedback: what other members wrote on the caller's wall, newest first.
Json notificationsGet(Call& c) {
    const World& world = c.state.world;
    std::int64_t me = c.session.uid;
    auto start = c.params.optInteger("start_time");
    auto end = c.params.optInteger("end_time");
    std::vector<const Json*> posts;
    for (const auto& post : world.collection("walls")) {
        std::int64_t date = core::jsonInt64(post, "date");
        if (core::jsonInt64(post, "owner_id") != me || core::jsonInt64(post, "from_id") == me) continue;
        if ((start && date < *start) || (end && date > *end)) continue;
        posts.push_back(&post);
    }
    std::stable_sort(posts.begin(), posts.end(),
                     [](const Json* a, const Json* b) { return core::jsonInt64(*a, "date") > core::jsonInt64(*b, "date"); });
    Params paging = c.params;
    if (!paging.has("count")) paging = Params(Json{{"offset", c.params.integer("offset")}, {"count", 30}});
    Json items = Json::array({static_cast<std::int64_t>(posts.size())});
    Json profiles = Json::array();
    for (const Json* post : page(posts, paging)) {
        Json feedback = {{"id", core::jsonInt64(*post, "id")},
                         {"owner_id", core::jsonInt64(*post, "from_id")},
                         {"to_id", me},
                         {"date", core::jsonInt64(*post, "date")},
                         {"text", core::jsonString(*post, "text")}};
        items.push_back({{"type", "wall"}, {"date", core::jsonInt64(*post, "date")}, {"feedback", std::move(feedback)}});
        if (Json p = world.profile(core::jsonInt64(*post, "from_id"), kSourceFields); !p.is_null())
            profiles.push_back(std::move(p));
    }
    return {{"count", static_cast<std::int64_t>(posts.size())}, {"items", std::move(items)},
            {"profiles", std::move(profiles)}, {"groups", Json::array()}};
}

}  // namespace

void registerNewsfeedMethods(MethodRegistry& r) {
    r.add("newsfeed.get", newsfeedGet);
    r.add("notifications.get", notificationsGet);
    r.add("notifications.markAsViewed", [](Call&) { return Json(1); });
}

}  // namespace sim
