// Friend requests, suggestions, friends in common, friendship changes, followers, favourite
// members, phone lookups, contact import, statuses and the rest a profile page asks for.
#include <algorithm>
#include <set>

#include "sim/Paging.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

std::int64_t count(size_t n) { return static_cast<std::int64_t>(n); }

std::vector<std::int64_t> mutualOf(const World& world, std::int64_t a, std::int64_t b) {
    std::vector<std::int64_t> out;
    for (auto f : world.friendsOf(a))
        if (world.areFriends(f, b)) out.push_back(f);
    return out;
}

const Json& requireMember(const World& world, std::int64_t uid) {
    const Json* m = world.member(uid);
    if (!m) throw ServiceError(errc::BadParameter, "Invalid user id");
    return *m;
}

// The caller's incoming requests, oldest first: {uid}, with the first message of the sender
// to the caller ("need_messages") and the friends both have ("need_mutual").
Json friendsGetRequests(Call& c) {
    const World& world = c.state.world;
    const std::int64_t me = c.session.uid;
    const bool mutual = c.params.integer("need_mutual") == 1;
    const bool messages = c.params.integer("need_messages") == 1;
    Json out = Json::array();
    for (auto from : page(world.requestsTo(me), c.params)) {
        Json request = {{"uid", from}};
        if (messages)
            if (const Json* text = core::jsonFind(requireMember(world, from), "request_message")) request["message"] = *text;
        if (mutual) {
            auto common = mutualOf(world, me, from);
            request["mutual"] = {{"count", count(common.size())}, {"users", common}};
        }
        out.push_back(std::move(request));
    }
    return out;
}

// Members who are neither the caller, a friend, nor already asked either way, most friends in
// common first.
Json friendsGetSuggestions(Call& c) {
    const World& world = c.state.world;
    const std::int64_t me = c.session.uid;
    std::vector<std::pair<size_t, std::int64_t>> ranked;
    for (const auto& [uid, m] : world.members()) {
        if (uid == me || world.areFriends(uid, me) || world.hasRequest(uid, me) || world.hasRequest(me, uid)) continue;
        ranked.emplace_back(mutualOf(world, me, uid).size(), uid);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::int64_t> uids;
    for (const auto& [common, uid] : ranked) uids.push_back(uid);
    Json out = Json::array();
    for (auto uid : page(uids, c.params)) out.push_back(world.profile(uid, {}));
    return out;
}

Json friendsGetMutual(Call& c) {
    std::int64_t target = c.params.required("target_uid");
    std::int64_t source = c.params.integer("source_uid", c.session.uid);
    requireMember(c.state.world, target);
    return mutualOf(c.state.world, source, target);
}

// 1: a request was sent; 2: the other's request was accepted; 4: asked again.
Json friendsAdd(Call& c) {
    World& world = c.state.world;
    const std::int64_t me = c.session.uid;
    std::int64_t uid = c.params.required("uid");
    requireMember(world, uid);
    if (uid == me) throw ServiceError(errc::BadParameter, "You cannot add yourself as a friend");
    if (world.areFriends(me, uid)) throw ServiceError(errc::BadParameter, "This user is already your friend");
    if (world.hasRequest(uid, me)) {
        world.setRequest(uid, me, false);
        world.setFriends(me, uid, true);
        return 2;
    }
    const bool again = world.hasRequest(me, uid);
    world.setRequest(me, uid, true);
    return again ? 4 : 1;
}

// Ends a friendship, declines a request to the caller or withdraws the caller's own.
Json friendsDelete(Call& c) {
    World& world = c.state.world;
    const std::int64_t me = c.session.uid;
    std::int64_t uid = c.params.required("uid");
    requireMember(world, uid);
    if (world.areFriends(me, uid)) {
        world.setFriends(me, uid, false);
        return 1;
    }
    if (!world.hasRequest(uid, me) && !world.hasRequest(me, uid))
        throw ServiceError(errc::BadParameter, "This user is not your friend");
    world.setRequest(uid, me, false);
    world.setRequest(me, uid, false);
    return 1;
}

// friend_status: 0 none, 1 the caller asked, 2 the member asked the caller, 3 friends.
Json friendsAreFriends(Call& c) {
    const World& world = c.state.world;
    const std::int64_t me = c.session.uid;
    Json out = Json::array();
    for (auto uid : c.params.idList("uids")) {
        if (!world.member(uid)) continue;
        int status = world.areFriends(me, uid) ? 3 : world.hasRequest(me, uid) ? 1 : world.hasRequest(uid, me) ? 2 : 0;
        out.push_back({{"uid", uid}, {"friend_status", status}});
    }
    return out;
}

std::string digitsOf(const std::string& phone) {
    std::string out;
    for (char ch : phone)
        if (ch >= '0' && ch <= '9') out += ch;
    return out;
}

// Members whose mobile number matches one of the given numbers, digits compared.
Json friendsGetByPhones(Call& c) {
    std::set<std::string> wanted;
    for (const auto& phone : c.params.words("phones"))
        if (auto digits = digitsOf(phone); !digits.empty()) wanted.insert(digits);
    auto fields = c.params.words("fields");
    Json out = Json::array();
    for (const auto& [uid, m] : c.state.world.members()) {
        if (uid == c.session.uid) continue;
        if (wanted.count(digitsOf(core::jsonString(m, "mobile_phone")))) out.push_back(c.state.world.profile(uid, fields));
    }
    return out;
}

// Kept for tests to read back; the answer is only an acknowledgement.
Json accountImportContacts(Call& c) {
    std::string contacts = c.params.str("contacts");
    if (contacts.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: contacts");
    Json& imported = c.state.world.mutableCollection("imported_contacts");
    if (!imported.is_array()) imported = Json::array();
    imported.push_back({{"uid", c.session.uid}, {"contacts", contacts}});
    return 1;
}

// Whoever asked the member for friendship and was not answered follows the member.
Json subscriptionsGetFollowers(Call& c) {
    std::int64_t uid = c.params.integer("uid", c.session.uid);
    requireMember(c.state.world, uid);
    auto all = c.state.world.requestsTo(uid);
    return {{"count", count(all.size())}, {"users", page(all, c.params)}};
}

// The caller's favourite members from the world's "fave_users" ({"uid", "fave"}), as
// [total, profile, ...].
Json faveGetUsers(Call& c) {
    auto fields = c.params.words("fields");
    std::vector<std::int64_t> uids;
    for (const auto& entry : c.state.world.collection("fave_users"))
        if (core::jsonInt64(entry, "uid") == c.session.uid) uids.push_back(core::jsonInt64(entry, "fave"));
    Json out = Json::array({count(uids.size())});
    for (auto uid : page(uids, c.params))
        if (Json p = c.state.world.profile(uid, fields); !p.is_null()) out.push_back(std::move(p));
    return out;
}

// The status text, and the track the member broadcasts when there is one.
Json statusGet(Call& c) {
    const Json& m = requireMember(c.state.world, c.params.integer("uid", c.session.uid));
    Json out = {{"text", core::jsonString(m, "activity")}};
    if (const Json* audio = core::jsonObjectIf(m, "status_audio")) out["audio"] = *audio;
    return out;
}

// The member's profile pictures (album -6), newest first.
Json photosGetProfile(Call& c) {
    std::int64_t owner = c.params.integer("uid", c.session.uid);
    Json out = Json::array();
    for (const auto& photo : c.state.world.collection("photos"))
        if (core::jsonInt64(photo, "owner_id") == owner && core::jsonInt64(photo, "aid") == -6) out.push_back(photo);
    return out;
}

// Photos the member is tagged in, from the world's "photo_tags" ({"uid", "pid"}):
// [total, photo, ...].
Json photosGetUserPhotos(Call& c) {
    std::int64_t uid = c.params.integer("uid", c.session.uid);
    std::vector<const Json*> found;
    for (const auto& tag : c.state.world.collection("photo_tags")) {
        if (core::jsonInt64(tag, "uid") != uid) continue;
        for (const auto& photo : c.state.world.collection("photos"))
            if (core::jsonInt64(photo, "pid") == core::jsonInt64(tag, "pid")) found.push_back(&photo);
    }
    Json out = Json::array({count(found.size())});
    for (const Json* photo : page(found, c.params)) out.push_back(*photo);
    return out;
}

}  // namespace

void registerPeopleMethods(MethodRegistry& r) {
    r.add("friends.getRequests", friendsGetRequests);
    r.add("friends.getSuggestions", friendsGetSuggestions);
    r.add("friends.getMutual", friendsGetMutual);
    r.add("friends.add", friendsAdd);
    r.add("friends.delete", friendsDelete);
    r.add("friends.areFriends", friendsAreFriends);
    r.add("friends.getByPhones", friendsGetByPhones);
    r.add("account.importContacts", accountImportContacts);
    r.add("subscriptions.getFollowers", subscriptionsGetFollowers);
    r.add("fave.getUsers", faveGetUsers);
    r.add("status.get", statusGet);
    r.add("photos.getProfile", photosGetProfile);
    r.add("photos.getUserPhotos", photosGetUserPhotos);
}

}  // namespace sim
