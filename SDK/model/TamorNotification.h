#pragma once
// One item of the member's feedback list. Until its feedback and parent objects and its cell
// layout are read out by type, it keeps the dictionary it was built from.
#include "SDK/model/TamorObject.h"

class TamorNotification : public TamorObject {
    TAMOR_MODEL_CLASS(TamorNotification)

public:
    TamorValue date;
    TamorValue type;
    core::Json dictionary;  // a JSON object, or null when built from something else
};
