#pragma once
// The likes of a post, photo or comment, and what the member may do with them.
#include "SDK/model/TamorObject.h"

class TamorLikes : public TamorObject {
    TAMOR_MODEL_CLASS(TamorLikes)

public:
    core::Json serialize() const override;

    TamorValue can_like;
    TamorValue can_publish;
    TamorValue count;
    TamorValue user_likes;
};
