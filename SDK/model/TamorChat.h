#pragma once
// A multi-user chat found by the dialog search.
#include "SDK/model/TamorObject.h"

class TamorChat : public TamorObject {
    TAMOR_MODEL_CLASS(TamorChat)

public:
    TamorValue chat_id;
    TamorValue title;
    TamorValue admin_id;
    core::Json users;
};
