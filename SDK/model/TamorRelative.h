#pragma once
// A relative on a member's profile.
#include "SDK/model/TamorObject.h"

class TamorRelative : public TamorObject {
    TAMOR_MODEL_CLASS(TamorRelative)

public:
    TamorValue type;
    TamorValue uid;
};
