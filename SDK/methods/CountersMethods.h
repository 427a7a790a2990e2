#pragma once
// The unread counters behind the application badge.
#include "SDK/methods/MethodForms.h"

TAMOR_FIELDS_RESPONSE(getCounters_res, messages, friends, photos, videos)
TAMOR_REQUEST(getCounters_req, "getCounters", getCounters_res, api_id, v, format, test_mode)
