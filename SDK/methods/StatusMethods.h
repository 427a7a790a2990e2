#pragma once
// The member's status text.
#include "SDK/methods/MethodForms.h"

TAMOR_SCALAR_RESPONSE(status_set_res)
TAMOR_REQUEST(status_set_req, "status.set", status_set_res, text, audio)
