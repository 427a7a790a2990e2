#include "SDK/methods/MessagesMethods.h"

void messages_searchDialogs_res::readResponse(const core::Json& r) {
    if (!r.is_array()) return;
    profiles.emplace();
    items.emplace();
    for (const core::Json& element : r) {
        auto type = core::jsonStringIf(element, "type");
        if (!type) continue;
        if (*type == "profile") profiles->push_back(TamorUser::initWithDictionary(element));
        else if (*type == "chat") items->push_back(TamorChat::initWithDictionary(element));
    }
}
