// The member's status text, the service's notices for a client, and cities and countries by id.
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

// The places of the world's collection ("cities", "countries") that "cids" names, in its order.
Json placesById(Call& c, const char* collection) {
    Json out = Json::array();
    for (auto cid : c.params.idList("cids"))
        for (const auto& place : c.state.world.collection(collection))
            if (core::jsonInt64(place, "cid") == cid) out.push_back(place);
    return out;
}

}  // namespace

void registerStatusMethods(MethodRegistry& r) {
    r.add("status.set", statusSet);
    r.add("internal.getNotifications", notifications);
    r.add("places.getCityById", [](Call& c) { return placesById(c, "cities"); });
    r.add("places.getCountryById", [](Call& c) { return placesById(c, "countries"); });
}

}  // namespace sim
