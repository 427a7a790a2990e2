#pragma once
// The comment summary of a post, with the latest comments when the answer brings them.
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorObject.h"

class TamorComments : public TamorObject {
    TAMOR_MODEL_CLASS(TamorComments)

public:
    core::Json serialize() const override;

    TamorValue count;
    TamorValue can_post;
    TamorList<TamorComment> list;
};
