// Member profiles.
#include <algorithm>

#include "sim/SimState.h"

namespace sim {
namespace {

constexpr size_t kMaxProfiles = 1000;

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
        if (!p.is_null()) out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

void registerUserMethods(MethodRegistry& r) {
    r.add("getProfiles", profiles);
    r.add("users.get", profiles);
}

}  // namespace sim
