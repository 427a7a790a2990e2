#pragma once
// A video: its files by kind, its player page, previews and counts.
#include <string>

#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorObject.h"

class TamorVideo : public TamorObject {
    TAMOR_MODEL_CLASS(TamorVideo)

public:
    core::Json serialize() const override;

    TamorValue image;
    TamorValue date;
    core::Json files;  // kind ("mp4_360", "external", ...) -> URL, as received; null when none
    TamorValue link;
    TamorValue duration;
    TamorValue description;
    TamorValue vid;
    TamorValue owner_id;
    TamorValue title;
    TamorValue player;
    TamorValue thumb;
    TamorValue views;
    TamorValue privacy_comment;
    TamorValue privacy_view;
    TamorValue can_comment;
    // Set by whoever opens the video with a key, and by the comments screen; never read or
    // archived.
    TamorValue access_key;
    std::shared_ptr<TamorLikes> likes;
};
