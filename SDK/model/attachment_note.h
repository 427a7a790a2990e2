#pragma once
// A note attached to a post or message.
#include "SDK/model/TamorObject.h"

class attachment_note : public TamorObject {
    TAMOR_MODEL_CLASS(attachment_note)

public:
    core::Json serialize() const override;

    TamorValue ncom;
    TamorValue nid;
    TamorValue owner_id;
    TamorValue title;
};
