#pragma once
// A reply quoted by a feedback item.
#include "SDK/model/TamorObject.h"

class TamorReply : public TamorObject {
    TAMOR_MODEL_CLASS(TamorReply)

public:
    TamorValue date;
    TamorValue id;
    TamorValue text;
};
