#pragma once
// A country: its id as an integer number and its name.
#include "SDK/model/TamorObject.h"

class TamorCountry : public TamorObject {
    TAMOR_MODEL_CLASS(TamorCountry)

public:
    TamorValue cid;
    TamorValue name;
};
