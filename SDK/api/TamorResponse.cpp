#include "SDK/api/TamorResponse.h"

#include "platform/core/Log.h"

namespace {
void take(const core::Json& from, const char* key, TamorValue& out) {
    if (const core::Json* v = core::jsonFind(from, key)) out = *v;
}
}  // namespace

std::size_t TamorResponse::listLimit(const core::Json& array) {
    if (!array.is_array() || array.size() <= kMaxListItems) return array.is_array() ? array.size() : 0;
    core::logWarning("an answer listed " + std::to_string(array.size()) + " items; only the first " +
                     std::to_string(kMaxListItems) + " are read");
    return kMaxListItems;
}

void TamorResponse::initWithDictionary(const core::Json& answer) {
    if (const core::Json* error = core::jsonFind(answer, "error")) {
        if (error->is_object()) {
            take(*error, "error_code", error_code);
            take(*error, "error_msg", error_msg);
            take(*error, "captcha_img", captcha_img);
            take(*error, "captcha_sid", captcha_sid);
        } else {
            // The token endpoint answers with an error string and its fields at the top level.
            take(answer, "error_code", error_code);
            take(answer, "error_msg", error_msg);
            take(answer, "captcha_img", captcha_img);
            take(answer, "captcha_sid", captcha_sid);
            error_msg = TamorValue();
            take(answer, "error_description", error_msg);
            error_code = TamorValue(-1);
        }
    }
    readAnswer(answer);
}

void TamorResponse::readAnswer(const core::Json& answer) {
    if (const core::Json* response = core::jsonFind(answer, "response")) readResponse(*response);
}

void TamorResponse::readField(const core::Json& response, const char* name, TamorValue& out) {
    if (const core::Json* v = core::jsonFind(response, name)) out = *v;
}
