#pragma once
// A city: its id as an integer number and its name.
#include "SDK/model/TamorObject.h"

class TamorCity : public TamorObject {
    TAMOR_MODEL_CLASS(TamorCity)

public:
    TamorValue cid;
    TamorValue name;
};
