#pragma once
// A group's wiki page attached to a post or message.
#include "SDK/model/TamorObject.h"

class attachment_page : public TamorObject {
    TAMOR_MODEL_CLASS(attachment_page)

public:
    core::Json serialize() const override;

    TamorValue title;
    TamorValue gid;
    TamorValue pid;
};
