#pragma once
// A photo album.
#include "SDK/model/TamorObject.h"

class TamorPhotoAlbum : public TamorObject {
    TAMOR_MODEL_CLASS(TamorPhotoAlbum)

public:
    TamorValue aid;
    TamorValue size;
    TamorValue title;
    TamorValue created;
    TamorValue privacy;
    TamorValue updated;
    TamorValue can_upload;
    TamorValue thumb_id;
    TamorValue owner_id;
    TamorValue description;
    TamorValue thumb_src;
};
