#pragma once
// The reposts of a post.
#include "SDK/model/TamorObject.h"

class TamorReposts : public TamorObject {
    TAMOR_MODEL_CLASS(TamorReposts)

public:
    core::Json serialize() const override;

    TamorValue count;
    TamorValue user_reposted;
};
