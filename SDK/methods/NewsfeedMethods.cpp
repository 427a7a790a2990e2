#include "SDK/methods/NewsfeedMethods.h"

#include "SDK/methods/AnswerMembers.h"

using tamor_answer::member;

void newsfeed_get_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    readField(r, "new_from", nw_from);
    readField(r, "new_offset", nw_offset);
    // Profiles before items, so every item finds the members of the same answer. A later
    // member with the same id replaces the earlier one in the lookup; the list keeps both.
    TamorNewsfeed::UsersDict byId;
    if (core::jsonHas(r, "profiles")) {
        profiles = readModels<TamorUser>(member(r, "profiles"));
        for (const auto& user : *profiles) byId[user->uid.toInt64()] = user;
    }
    if (core::jsonHas(r, "groups")) groups = readModels<TamorGroup>(member(r, "groups"));
    if (core::jsonHas(r, "items")) {
        items.emplace();
        const core::Json& list = member(r, "items");
        if (!list.is_array()) return;
        items->reserve(list.size());
        for (const auto& element : list) {
            if (!element.is_object()) continue;
            auto item = std::make_shared<TamorNewsfeed>();
            item->readParamsWithUsersDict(element, byId);
            items->push_back(std::move(item));
        }
    }
}

void newsfeed_getComments_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    items = readModels<TamorNewsfeedComment>(member(r, "items"));
    profiles = readModels<TamorUser>(member(r, "profiles"));
    groups = readModels<TamorGroup>(member(r, "groups"));
}

void newsfeed_search_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    items = readModels<TamorPost>(member(r, "items"));
    profiles = readModels<TamorUser>(member(r, "profiles"));
    groups = readModels<TamorGroup>(member(r, "groups"));
    readField(r, "new_from", nw_from);
    readField(r, "new_offset", nw_offset);
    readField(r, "count", count);
}

void notifications_get_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    // "items" is [total, item, ...]; an empty or missing one leaves the count unset.
    items.emplace();
    readCountedList(member(r, "items"), count, items);
    profiles = readModels<TamorUser>(member(r, "profiles"));
    groups = readModels<TamorGroup>(member(r, "groups"));
}
