// The member's status text, the service's notices for a client, and cities by id.
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

constexpr size_t kMaxStatusBytes = 4096;

Json statusSet(Call& c) {
    Json* me = c.state.world.mutableMember(c.session.uid);
    if (!me) throw ServiceError(errc::AuthFailed, "User authorization failed: the member is gone");
    std::string text = c.params.str("text");
    if (text.size() > kMaxStatusBytes) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: text is too long");
    (*me)["activity"] = text;
    return 1;
}

// The world's "notices" (none in the demo world; tests add them), each {"link", "message"}.
Json notifications(Call& c) {
    const Json& notices = c.state.world.collection("notices");
    return notices.is_array() ? notices : Json::array();
}

Json cityById(Call& c) {
    Json out = Json::array();
    for (auto cid : c.params.idList("cids"))
        for (const auto& city : c.state.world.collection("cities"))
            if (core::jsonInt64(city, "cid") == cid) out.push_back(city);
    return out;
}

}  // namespace

void registerStatusMethods(MethodRegistry& r) {
    r.add("status.set", statusSet);
    r.add("internal.getNotifications", notifications);
    r.add("places.getCityById", cityById);
}

}  // namespace sim
