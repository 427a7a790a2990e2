#include "SDK/methods/LikesMethods.h"

void likes_getList_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    if (const core::Json* c = core::jsonFind(r, "count")) count = c->is_null() ? TamorValue(0) : TamorValue(*c);
    const core::Json* u = core::jsonArrayIf(r, "users");
    users = u ? readModels<TamorUser>(*u) : std::vector<std::shared_ptr<TamorUser>>{};
}
