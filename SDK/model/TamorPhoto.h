#pragma once
// A photo with its sizes, owner and likes.
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorObject.h"

class TamorPhoto : public TamorObject {
    TAMOR_MODEL_CLASS(TamorPhoto)

public:
    core::Json serialize() const override;

    TamorValue access_key;
    TamorValue aid;
    TamorValue created;
    TamorValue src;
    TamorValue src_big;
    TamorValue src_small;
    TamorValue src_xbig;
    TamorValue src_xxbig;
    TamorValue src_xxxbig;
    TamorValue height;
    TamorValue width;
    TamorValue user_id;
    std::shared_ptr<TamorLikes> likes;
    TamorValue owner_id;
    TamorValue pid;
    TamorValue text;
};
