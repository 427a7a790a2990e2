#pragma once
// A document file.
#include "SDK/model/TamorObject.h"

class TamorDocument : public TamorObject {
    TAMOR_MODEL_CLASS(TamorDocument)

public:
    core::Json serialize() const override;

    TamorValue title;
    TamorValue did;
    TamorValue owner_id;
    TamorValue size;
    TamorValue url;
    TamorValue ext;
    TamorValue thumb;
    TamorValue thumb_s;
    TamorValue access_key;
};
