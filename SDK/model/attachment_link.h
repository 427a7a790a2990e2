#pragma once
// A web link attached to a post or message.
#include "SDK/model/TamorObject.h"

class attachment_link : public TamorObject {
    TAMOR_MODEL_CLASS(attachment_link)

public:
    core::Json serialize() const override;

    TamorValue url;
    TamorValue title;
    TamorValue image_src;
    TamorValue description;
};
