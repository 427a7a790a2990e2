#include "SDK/methods/VoipMethods.h"

namespace {
// Each event sets its fields outright: a key the event lacks empties what an earlier one set.
void assign(const core::Json& from, const char* key, TamorValue& out) {
    const core::Json* v = core::jsonFind(from, key);
    out = v ? TamorValue(*v) : TamorValue();
}
}  // namespace

void voip_ping_res::readResponse(const core::Json& r) {
    if (!r.is_array()) return;
    std::string codes;
    for (const auto& event : r) {
        // Something other than an event object is no event: it adds neither fields nor a comma.
        if (!event.is_object()) continue;
        if (!codes.empty()) codes += ',';
        assign(event, "uid", uid);
        const core::Json* custom = core::jsonObjectIf(event, "custom");
        if (!custom) {
            call_id = TamorValue();
            continue;
        }
        assign(*custom, "call_id", call_id);
        const core::Json* c = core::jsonFind(*custom, "code");
        if (!c || c->is_null()) continue;
        std::string text = core::jsonToString(*c);
        codes += text;
        if (c->is_string() && text == "reply") {
            assign(*custom, "far_id", far_id);
            assign(*custom, "hash", hash);
            assign(*custom, "prefer", prefer);
            assign(*custom, "stream", stream);
        }
    }
    code = codes;
}
