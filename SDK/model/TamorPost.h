#pragma once
// A wall or news post. Until its fields and cell layout are read out one by one, it keeps the dictionary
// it was built from, and archives that dictionary unchanged.
#include "SDK/model/TamorObject.h"

class TamorPost : public TamorObject {
    TAMOR_MODEL_CLASS(TamorPost)

public:
    core::Json serialize() const override;
    core::Json dictionary;  // a JSON object, or null when built from something else
};
