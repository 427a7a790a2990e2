#include "sim/Content.h"

#include <algorithm>
#include <map>

#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim::content {

std::int64_t ownerFromUidOrGid(const Params& p, std::int64_t caller) {
    if (auto gid = p.optInteger("gid"); gid && *gid != 0) return -std::abs(*gid);
    if (auto uid = p.optInteger("uid"); uid && *uid != 0) return *uid;
    return caller;
}

std::vector<Json> page(const std::vector<Json>& items, const Params& p, int defaultCount, int maxCount) {
    std::int64_t offset = p.integer("offset", 0);
    std::int64_t count = p.integer("count", defaultCount);
    if (offset < 0 || count < 0) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: offset and count must not be negative");
    count = std::min<std::int64_t>(count, maxCount);
    std::vector<Json> out;
    for (std::int64_t i = offset; i < static_cast<std::int64_t>(items.size()) && i < offset + count; ++i)
        out.push_back(items[static_cast<size_t>(i)]);
    return out;
}

std::vector<Json> select(const Json& collection, const std::function<bool(const Json&)>& keep) {
    std::vector<Json> out;
    if (!collection.is_array()) return out;
    for (const auto& item : collection)
        if (keep(item)) out.push_back(item);
    return out;
}

const Json* find(const Json& collection, const char* idKey, std::int64_t id, const std::int64_t* owner) {
    if (!collection.is_array()) return nullptr;
    for (const auto& item : collection)
        if (core::jsonInt64(item, idKey) == id && (!owner || core::jsonInt64(item, "owner_id") == *owner)) return &item;
    return nullptr;
}

Json* find(Json& collection, const char* idKey, std::int64_t id, const std::int64_t* owner) {
    return const_cast<Json*>(find(static_cast<const Json&>(collection), idKey, id, owner));
}

Json& require(Json& collection, const char* idKey, std::int64_t id, const char* what, const std::int64_t* owner) {
    Json* item = find(collection, idKey, id, owner);
    if (!item) throw ServiceError(errc::BadParameter, std::string("One of the parameters specified was missing or invalid: no such ") + what);
    return *item;
}

std::int64_t nextId(const Json& collection, const char* idKey, std::int64_t first) {
    std::int64_t next = first;
    if (collection.is_array())
        for (const auto& item : collection) next = std::max(next, core::jsonInt64(item, idKey) + 1);
    return next;
}

Json counted(std::int64_t total, const std::vector<Json>& items) {
    Json out = Json::array({total});
    for (const auto& item : items) out.push_back(item);
    return out;
}

namespace {
// Lower-cases ASCII and the Russian alphabet in UTF-8, leaving every other byte as it is.
std::string fold(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(std::tolower(c));
            continue;
        }
        if (c == 0xD0 && i + 1 < s.size()) {
            auto d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0x90 && d <= 0x9F) {  // А..П
                out += '\xD0';
                out += static_cast<char>(d + 0x20);
                ++i;
                continue;
            }
            if (d >= 0xA0 && d <= 0xAF) {  // Р..Я
                out += '\xD1';
                out += static_cast<char>(d - 0x20);
                ++i;
                continue;
            }
            if (d == 0x81) {  // Ё
                out += "\xD1\x91";
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}
}  // namespace

bool matches(const std::string& haystack, const std::string& needle) {
    if (needle.empty()) return false;
    return fold(haystack).find(fold(needle)) != std::string::npos;
}

std::string requiredText(const Params& p, const std::string& name) {
    std::string v = p.str(name);
    if (v.find_first_not_of(" \t\r\n") == std::string::npos)
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: " + name + " is empty");
    return v;
}

bool adminOf(Call& c, std::int64_t owner) {
    if (owner >= 0) return false;
    const Json* g = find(c.state.world.collection("groups"), "gid", -owner);
    const Json* admins = g ? core::jsonArrayIf(*g, "admins") : nullptr;
    return admins && std::find(admins->begin(), admins->end(), Json(c.session.uid)) != admins->end();
}

void requireOwner(Call& c, std::int64_t owner) {
    if (owner != c.session.uid && !adminOf(c, owner)) throw ServiceError(errc::AccessDenied, "Access denied: not the owner");
}

namespace {
std::int64_t albumOwner(Call& c) {
    std::int64_t owner = c.session.uid;
    if (auto gid = c.params.optInteger("gid"); gid && *gid != 0) owner = -std::abs(*gid);
    requireOwner(c, owner);
    return owner;
}
}  // namespace

Json addAlbum(Call& c, const char* albums) {
    std::int64_t owner = albumOwner(c);
    std::string title = requiredText(c.params, "title");
    Json& all = c.state.world.mutableCollection(albums);
    std::int64_t id = nextId(all, "album_id", 1);
    all.push_back({{"album_id", id}, {"owner_id", owner}, {"title", title}});
    return {{"album_id", id}};
}

Json editAlbum(Call& c, const char* albums) {
    std::int64_t owner = albumOwner(c);
    Json& a = require(c.state.world.mutableCollection(albums), "album_id", c.params.required("album_id"), "album", &owner);
    a["title"] = requiredText(c.params, "title");
    return 1;
}

Json deleteAlbum(Call& c, const char* albums, const char* items) {
    std::int64_t owner = albumOwner(c);
    std::int64_t id = c.params.required("album_id");
    Json& all = c.state.world.mutableCollection(albums);
    require(all, "album_id", id, "album", &owner);
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Json& a) {
                  return core::jsonInt64(a, "album_id") == id && core::jsonInt64(a, "owner_id") == owner;
              }),
              all.end());
    for (auto& item : c.state.world.mutableCollection(items))
        if (core::jsonInt64(item, "owner_id") == owner && core::jsonInt64(item, "album_id") == id) item.erase("album_id");
    return 1;
}

Json moveToAlbum(Call& c, const char* albums, const char* items, const char* idKey, const char* listParam) {
    std::int64_t owner = albumOwner(c);
    std::int64_t id = c.params.required("album_id");
    if (id != 0) require(c.state.world.mutableCollection(albums), "album_id", id, "album", &owner);
    for (auto itemId : c.params.idList(listParam)) {
        Json& item = require(c.state.world.mutableCollection(items), idKey, itemId, "item", &owner);
        if (id == 0) item.erase("album_id");
        else item["album_id"] = id;
    }
    return 1;
}

Json renderPoll(const Json& poll, std::int64_t viewer) {
    Json out = poll;
    out.erase("voters");
    std::map<std::int64_t, std::int64_t> votes;
    std::int64_t total = 0;
    if (const Json* voters = core::jsonObjectIf(poll, "voters"))
        for (const auto& [uid, answer] : voters->items()) {
            ++votes[core::jsonToInt64(answer)];
            ++total;
            if (uid == std::to_string(viewer)) out["answer_id"] = answer;
        }
    if (!out.contains("answer_id")) out["answer_id"] = 0;
    out["votes"] = total;
    if (Json* answers = const_cast<Json*>(core::jsonArrayIf(out, "answers")))
        for (auto& a : *answers) {
            std::int64_t n = votes[core::jsonInt64(a, "id")];
            a["votes"] = n;
            a["rate"] = total ? static_cast<double>(n * 10000 / total) / 100.0 : 0.0;
        }
    return out;
}

}  // namespace sim::content
