#include "SDK/methods/AuthMethods.h"

void auth_login_res::readAnswer(const core::Json& answer) {
    readField(answer, "access_token", access_token);
    readField(answer, "secret", secret);
    readField(answer, "expires_in", expires_in);
    readField(answer, "user_id", user_id);
    if (const core::Json* e = core::jsonFind(answer, "error"); e && e->is_string()) error = *e;
    readField(answer, "redirect_uri", redirect_uri);
}
