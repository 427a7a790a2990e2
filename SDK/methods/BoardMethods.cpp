#include "SDK/methods/BoardMethods.h"

// Both answers keep a counted list under a key of the "response" object, and take "profiles"
// only when it holds someone: an empty array leaves that list unset.

void board_getTopics_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    readField(r, "default_order", default_order);
    readField(r, "can_add_topics", can_add_topics);
    if (const core::Json* t = core::jsonArrayIf(r, "topics")) readCountedList(*t, count, topics);
    if (const core::Json* p = core::jsonArrayIf(r, "profiles"); p && !p->empty()) profiles = readModels<TamorUser>(*p);
}

void board_getComments_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    if (const core::Json* p = core::jsonObjectIf(r, "poll")) poll = TamorPoll::initWithDictionary(*p);
    if (const core::Json* c = core::jsonArrayIf(r, "comments")) readCountedList(*c, count, comments);
    if (const core::Json* p = core::jsonArrayIf(r, "profiles"); p && !p->empty()) profiles = readModels<TamorUser>(*p);
}
