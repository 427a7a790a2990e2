// A community's wiki pages and a member's notes from the world's "pages" and "notes"
// collections, as the messaging engine opens them from attachments.
#include "sim/Content.h"
#include "sim/MethodRegistry.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

// pages.get: by "pid", else by "title", in the community "gid" (positive); "html" only with
// need_html 1.
Json pagesGet(Call& c) {
    const std::int64_t gid = c.params.integer("gid");
    const auto pid = c.params.optInteger("pid");
    const std::string title = c.params.str("title");
    for (const auto& p : c.state.world.collection("pages")) {
        if (core::jsonInt64(p, "gid") != gid) continue;
        if (pid ? core::jsonInt64(p, "pid") != *pid : core::jsonString(p, "title") != title) continue;
        Json page = p;
        page["group_id"] = gid;
        if (c.params.integer("need_html") != 1) page.erase("html");
        return page;
    }
    throw ServiceError(errc::AccessDenied, "Access denied: page not found");
}

// notes.getById: the note "nid" of the member "owner_id".
Json notesGetById(Call& c) {
    const std::int64_t nid = c.params.integer("nid");
    const std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    for (const auto& n : c.state.world.collection("notes"))
        if (core::jsonInt64(n, "nid") == nid && core::jsonInt64(n, "owner_id") == owner) return n;
    throw ServiceError(errc::AccessDenied, "Access denied: note not found");
}

}  // namespace

void registerPageMethods(MethodRegistry& r) {
    r.add("pages.get", pagesGet);
    r.add("notes.getById", notesGetById);
}

}  // namespace sim
