// A member's documents from the world's "documents" collection, and the document upload road.
#include <algorithm>

#include "platform/core/Md5.h"
#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

Json& documents(Call& c) { return c.state.world.mutableCollection("documents"); }

Json docsGet(Call& c) {
    std::int64_t owner = c.params.integer("oid", c.session.uid);
    auto found = content::select(documents(c), [&](const Json& d) { return core::jsonInt64(d, "owner_id") == owner; });
    std::reverse(found.begin(), found.end());  // newest first
    return content::counted(static_cast<std::int64_t>(found.size()), content::page(found, c.params, 2000, 2000));
}

Json docsDelete(Call& c) {
    std::int64_t did = c.params.required("did");
    std::int64_t owner = c.params.integer("oid", c.session.uid);
    content::require(documents(c), "did", did, "document", &owner);
    if (owner != c.session.uid) throw ServiceError(errc::AccessDenied, "Access denied: not the owner");
    Json& all = documents(c);
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Json& d) { return core::jsonInt64(d, "did") == did && core::jsonInt64(d, "owner_id") == owner; }),
              all.end());
    return 1;
}

Json docsGetUploadServer(Call& c) { return {{"upload_url", c.state.uploadUrl("doc", c.session.uid)}}; }

// "file" is what the upload server answered: the upload's id and its hash, joined by "|".
Json docsSave(Call& c) {
    std::string file = c.params.str("file");
    size_t bar = file.find('|');
    std::string id = file.substr(0, bar);
    auto u = c.state.uploads.find(id);
    if (bar == std::string::npos || u == c.state.uploads.end() || u->second.kind != "doc" || u->second.uid != c.session.uid ||
        file.substr(bar + 1) != core::md5Hex(id + "doc"))
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: file");
    std::string title = u->second.fileName.empty() ? "document" : u->second.fileName;
    std::string ext;
    if (auto dot = title.rfind('.'); dot != std::string::npos) ext = title.substr(dot + 1);
    std::int64_t did = content::nextId(documents(c), "did", 1);
    Json d = {{"did", did}, {"owner_id", c.session.uid}, {"title", title}, {"ext", ext},
              {"size", u->second.bytes.size()}, {"url", c.state.baseUrl + "/static/doc/" + std::to_string(did) + (ext.empty() ? "" : "." + ext)}};
    Json stored = d;
    stored["upload_id"] = id;  // the file served at its url
    documents(c).push_back(stored);
    return Json::array({d});
}

}  // namespace

void registerDocMethods(MethodRegistry& r) {
    r.add("docs.get", docsGet);
    r.add("docs.delete", docsDelete);
    r.add("docs.getUploadServer", docsGetUploadServer);
    r.add("docs.save", docsSave);
}

}  // namespace sim
