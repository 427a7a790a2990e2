// Member profiles.
#include <algorithm>

#include "sim/SimState.h"

namespace sim {
namespace {

constexpr size_t kMaxProfiles = 1000;

std::int64_t ownedBy(const World& world, const char* collection, std::int64_t owner) {
    const auto& items = world.collection(collection);
    return std::count_if(items.begin(), items.end(),
                         [&](const Json& item) { return core::jsonInt64(item, "owner_id") == owner; });
}

// The service's photo count leaves out the wall and saved-photos albums (the client adds those
// and the photos the member is tagged in from their own counts).
std::int64_t albumPhotosOf(const World& world, std::int64_t owner) {
    constexpr std::int64_t kWallAlbum = -14, kSavedAlbum = -15;
    const auto& items = world.collection("photos");
    return std::count_if(items.begin(), items.end(), [&](const Json& photo) {
        const std::int64_t aid = core::jsonInt64(photo, "aid");
        return core::jsonInt64(photo, "owner_id") == owner && aid != kWallAlbum && aid != kSavedAlbum;
    });
}

// The counters of a member's page, counted from the world as the viewer sees it.
Json countersOf(const World& world, std::int64_t uid, std::int64_t viewer) {
    const auto friends = world.friendsOf(uid);
    std::int64_t mutual = 0;
    if (viewer != uid)
        for (auto f : friends) mutual += world.areFriends(f, viewer) ? 1 : 0;
    std::int64_t groups = 0;
    for (const auto& g : world.collection("groups"))
        if (const Json* members = core::jsonArrayIf(g, "members"))
            for (const auto& m : *members) groups += core::jsonToInt64(m) == uid ? 1 : 0;
    return {{"friends", static_cast<std::int64_t>(friends.size())},
            {"mutual_friends", mutual},
            {"followers", static_cast<std::int64_t>(world.requestsTo(uid).size())},
            {"photos", albumPhotosOf(world, uid)},
            {"videos", ownedBy(world, "videos", uid)},
            {"audios", ownedBy(world, "audio", uid)},
            {"documents", ownedBy(world, "documents", uid)},
            {"groups", groups}};
}

Json profiles(Call& c) {
    std::vector<std::int64_t> uids;
    if (core::jsonHas(c.params.raw(), "uids")) uids = c.params.idList("uids");
    else uids = {c.session.uid};  // no list at all: the caller's own profile
    auto fields = c.params.words("fields");
    std::string nameCase = c.params.str("name_case");
    Json out = Json::array();
    std::vector<std::int64_t> seen;
    for (auto uid : uids) {
        if (std::find(seen.begin(), seen.end(), uid) != seen.end() || seen.size() == kMaxProfiles) continue;
        seen.push_back(uid);
        Json p = c.state.world.profile(uid, fields, nameCase);
        if (p.is_null()) continue;
        if (std::find(fields.begin(), fields.end(), "counters") != fields.end())
            p["counters"] = countersOf(c.state.world, uid, c.session.uid);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

void registerUserMethods(MethodRegistry& r) {
    r.add("getProfiles", profiles);
    r.add("users.get", profiles);
}

}  // namespace sim
