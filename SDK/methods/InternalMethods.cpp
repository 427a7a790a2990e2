#include "SDK/methods/InternalMethods.h"

void internal_getNotifications_res::readResponse(const core::Json& r) {
    if (!r.is_array() || r.empty() || !r[0].is_object()) return;
    readField(r[0], "link", link);
    readField(r[0], "message", message);
}
