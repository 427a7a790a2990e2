// Screen names: which member or community a short address names.
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

// {"type": "user" | "group", "object_id": id}, or an empty list when nothing has the name.
// Names compare without regard to case, as the web site's addresses do; a member's "id<uid>"
// names them too.
Json resolveScreenName(Call& c) {
    std::string name = c.params.str("screen_name");
    if (name.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: screen_name is undefined");
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    for (const auto& [uid, member] : c.state.world.members())
        if (lower(core::jsonString(member, "screen_name")) == name || name == "id" + std::to_string(uid))
            return Json{{"type", "user"}, {"object_id", uid}};
    const Json& groups = c.state.world.collection("groups");
    if (groups.is_array())
        for (const auto& g : groups)
            if (lower(core::jsonString(g, "screen_name")) == name || name == "club" + std::to_string(core::jsonInt64(g, "gid")))
                return Json{{"type", "group"}, {"object_id", core::jsonInt64(g, "gid")}};
    return Json::array();
}

}  // namespace

void registerUtilsMethods(MethodRegistry& r) { r.add("utils.resolveScreenName", resolveScreenName); }

}  // namespace sim
