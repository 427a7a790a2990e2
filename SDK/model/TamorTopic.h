#pragma once
// A discussion-board topic. Its first and last comments are kept as plain text: mention
// markup is replaced by the names it shows.
#include "SDK/model/TamorObject.h"

class TamorTopic : public TamorObject {
    TAMOR_MODEL_CLASS(TamorTopic)

public:
    TamorValue tid;
    TamorValue created;
    TamorValue comments;
    TamorValue created_by;
    TamorValue title;
    TamorValue updated;
    TamorValue is_fixed;
    TamorValue is_closed;
    TamorValue updated_by;
    TamorValue owner_id;
    TamorValue first_comment;
    TamorValue last_comment;
};
