#pragma once
// One incoming friend request: who asks, what they wrote and the friends both have in common,
// with the height of the message precomputed for the request list. Never archived.
#include <vector>

#include "SDK/model/TamorObject.h"

class TamorFriendRequest : public TamorObject {
    TAMOR_MODEL_CLASS(TamorFriendRequest)

public:
    // The message's height in the row width of each orientation (Helvetica 13). Without a
    // message the heights keep their values.
    void calculateSize() override;

    TamorValue message;
    TamorValue uid;
    std::vector<TamorValue> mutual;  // member ids as received
    float heightPortrait = 0, heightLandscape = 0;
};
