#pragma once
// An audio or video album.
#include "SDK/model/TamorObject.h"

class TamorAlbum : public TamorObject {
    TAMOR_MODEL_CLASS(TamorAlbum)

public:
    TamorValue title;
    TamorValue owner_id;
    TamorValue album_id;
};
