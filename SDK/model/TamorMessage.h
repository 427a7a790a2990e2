#pragma once
// A dialog or chat message. Until its fields and cell layout are read out one by one, it keeps the dictionary
// it was built from, and archives that dictionary unchanged.
#include "SDK/model/TamorObject.h"

class TamorMessage : public TamorObject {
    TAMOR_MODEL_CLASS(TamorMessage)

public:
    core::Json serialize() const override;
    core::Json dictionary;  // a JSON object, or null when built from something else
};
