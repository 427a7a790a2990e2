// Friends lists and member search.
#include <algorithm>

#include "sim/Paging.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

// Without "fields" the list is bare ids; with it, one profile per friend.
Json friendsGet(Call& c) {
    std::int64_t uid = c.params.integer("uid", c.session.uid);
    if (!c.state.world.member(uid)) throw ServiceError(errc::BadParameter, "Invalid user id");
    auto ids = page(c.state.world.friendsOf(uid), c.params);
    auto fields = c.params.words("fields");
    Json out = Json::array();
    for (auto id : ids) {
        if (fields.empty()) out.push_back(id);
        else out.push_back(c.state.world.profile(id, fields, c.params.str("name_case")));
    }
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

// Members whose first or last name starts with the query (Latin letters compared without case).
Json usersSearch(Call& c) {
    std::string q = lower(c.params.str("q"));
    auto fields = c.params.words("fields");
    std::vector<std::int64_t> found;
    for (const auto& [uid, m] : c.state.world.members()) {
        if (q.empty()) continue;
        for (const char* key : {"first_name", "last_name"})
            if (lower(core::jsonString(m, key)).rfind(q, 0) == 0) {
                found.push_back(uid);
                break;
            }
    }
    Json out = Json::array({static_cast<std::int64_t>(found.size())});
    for (auto uid : page(found, c.params)) out.push_back(c.state.world.profile(uid, fields));
    return out;
}

}  // namespace

void registerFriendMethods(MethodRegistry& r) {
    r.add("friends.get", friendsGet);
    r.add("users.search", usersSearch);
}

}  // namespace sim
