#pragma once
// An audio track. Artist and title are display texts without surrounding blanks.
#include "SDK/model/TamorObject.h"

class TamorAudio : public TamorObject {
    TAMOR_MODEL_CLASS(TamorAudio)

public:
    core::Json serialize() const override;

    TamorValue aid;
    TamorValue artist;
    TamorValue duration;
    TamorValue url;
    TamorValue title;
    TamorValue owner_id;
    TamorValue lyrics_id;
    // Player state, never read or archived: played from an attachment; the caching proxy
    // failed for it, so it plays straight from the network.
    bool from_attach = false;
    bool ignoreCache = false;
};
