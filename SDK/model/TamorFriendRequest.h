#pragma once
// One incoming friend request. The heights of its message text are measured later, by the
// request list's layout; until then they stay 0.
#include "SDK/model/TamorObject.h"

class TamorFriendRequest : public TamorObject {
    TAMOR_MODEL_CLASS(TamorFriendRequest)

public:
    TamorValue message;  // unescaped
    TamorValue uid;
    core::Json mutual;  // the mutual friends' ids as received; null when the request names none
    float heightPortrait = 0;
    float heightLandscape = 0;
};
