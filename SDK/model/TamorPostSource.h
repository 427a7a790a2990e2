#pragma once
// Where a post was made (its source kind and data).
#include "SDK/model/TamorObject.h"

class TamorPostSource : public TamorObject {
    TAMOR_MODEL_CLASS(TamorPostSource)

public:
    core::Json serialize() const override;

    TamorValue data;
    TamorValue type;
};
