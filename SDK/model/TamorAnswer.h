#pragma once
// One answer of a poll.
#include "SDK/model/TamorObject.h"

class TamorAnswer : public TamorObject {
    TAMOR_MODEL_CLASS(TamorAnswer)

public:
    core::Json serialize() const override;

    TamorValue id;
    TamorValue text;
    TamorValue votes;
    TamorValue rate;
};
