#pragma once
// A comment on a post, photo, video or topic. Until its fields and cell layout are read out one by one, it keeps the dictionary
// it was built from (it has no archive of its own).
#include "SDK/model/TamorObject.h"

class TamorComment : public TamorObject {
    TAMOR_MODEL_CLASS(TamorComment)

public:

    core::Json dictionary;  // a JSON object, or null when built from something else
};
