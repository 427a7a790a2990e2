#include "SDK/model/TamorTopic.h"

#include "SDK/model/ModelReading.h"
#include "SDK/util/TamorUtilities.h"

using namespace model;

namespace {
TamorValue plainComment(const core::Json& dict, const char* key) {
    TamorValue v = readText(dict, key);
    if (!v.isString()) return v;
    return TamorValue(TamorUtilities::parseUsersAndGroupsToArray(v.json().get_ref<const std::string&>(), nullptr));
}
}  // namespace

std::shared_ptr<TamorTopic> TamorTopic::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorTopic>();
    o->tid = readValue(dict, "tid");
    if (o->tid.empty()) o->tid = readValue(dict, "id");
    o->created = readValue(dict, "created");
    o->comments = readValue(dict, "comments");
    o->created_by = readValue(dict, "created_by");
    o->title = readText(dict, "title");
    o->updated = readValue(dict, "updated");
    o->is_fixed = readValue(dict, "is_fixed");
    o->is_closed = readValue(dict, "is_closed");
    o->updated_by = readValue(dict, "updated_by");
    o->owner_id = readValue(dict, "owner_id");
    o->first_comment = plainComment(dict, "first_comment");
    o->last_comment = plainComment(dict, "last_comment");
    return o;
}
