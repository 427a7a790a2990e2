#pragma once
// A poll with its answers.
#include "SDK/model/TamorAnswer.h"
#include "SDK/model/TamorObject.h"

class TamorPoll : public TamorObject {
    TAMOR_MODEL_CLASS(TamorPoll)

public:
    core::Json serialize() const override;

    TamorValue answer_id;
    TamorValue votes;
    TamorValue question;
    TamorValue created;
    TamorValue is_closed;
    TamorValue poll_id;
    TamorValue owner_id;
    TamorList<TamorAnswer> answers;
};
