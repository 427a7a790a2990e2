#pragma once
// A drawing attached to a post.
#include "SDK/model/TamorObject.h"

class attachment_graffiti : public TamorObject {
    TAMOR_MODEL_CLASS(attachment_graffiti)

public:
    core::Json serialize() const override;

    TamorValue gid;
    TamorValue owner_id;
    TamorValue src;
    TamorValue src_big;
};
