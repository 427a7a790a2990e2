#pragma once
// A service notice for this client.
#include "SDK/methods/MethodForms.h"

// Only the first notice counts, and only when it is an object.
class internal_getNotifications_res : public TamorResponse {
public:
    TamorValue link;
    TamorValue message;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(internal_getNotifications_req, "internal.getNotifications", internal_getNotifications_res, device, os,
              app_version, locale)
