#pragma once
// Helpers shared by the methods that read and change the world's content collections (groups,
// boards, audio, video, documents, likes): owners, pages, lookups and text search.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "sim/MethodRegistry.h"
#include "sim/Params.h"

namespace sim {

using core::Json;

namespace content {

// The owner a list method names: -gid when "gid" is given, else "uid", else the caller.
std::int64_t ownerFromUidOrGid(const Params& p, std::int64_t caller);

// The items from "offset", at most "count" of them (defaultCount when absent, never more than
// maxCount); a negative offset or count is refused with error 100.
std::vector<Json> page(const std::vector<Json>& items, const Params& p, int defaultCount, int maxCount);

// The elements of an array collection that pass the filter, in order.
std::vector<Json> select(const Json& collection, const std::function<bool(const Json&)>& keep);

// The element whose idKey (and "owner_id", when owner is given) match; nullptr when none.
Json* find(Json& collection, const char* idKey, std::int64_t id, const std::int64_t* owner = nullptr);
const Json* find(const Json& collection, const char* idKey, std::int64_t id, const std::int64_t* owner = nullptr);
// The element that must exist, else error 100 with what was looked for.
Json& require(Json& collection, const char* idKey, std::int64_t id, const char* what, const std::int64_t* owner = nullptr);

// One more than the largest idKey in the collection (first when it is empty).
std::int64_t nextId(const Json& collection, const char* idKey, std::int64_t first);

// [count, item...], the counted list the service answers with.
Json counted(std::int64_t total, const std::vector<Json>& items);

// Case-insensitive containment for Latin and Cyrillic text; an empty needle matches nothing.
bool matches(const std::string& haystack, const std::string& needle);

// The text parameter that must be present and not blank, else error 100.
std::string requiredText(const Params& p, const std::string& name);

// Whether the member administers the community that owner (-gid) names.
bool adminOf(Call& c, std::int64_t owner);
// Only the owner changes a list: the member, or an administrator of the community; else 15.
void requireOwner(Call& c, std::int64_t owner);

// The album methods that audio and video share, on an album collection ("audio_albums") and
// its item collection ("audio"): add, rename and delete an album of the caller or of the
// community "gid", and move the items named in listParam ("aids") into one (0: out of any).
Json addAlbum(Call& c, const char* albums);
Json editAlbum(Call& c, const char* albums);
Json deleteAlbum(Call& c, const char* albums, const char* items);
Json moveToAlbum(Call& c, const char* albums, const char* items, const char* idKey, const char* listParam);

// A poll as a member sees it: the votes counted from the world's "voters" (member id to answer
// id), the member's own answer in "answer_id" (0 when none), the voters themselves left out.
Json renderPoll(const Json& poll, std::int64_t viewer);

}  // namespace content
}  // namespace sim
