#pragma once
// The counters of a member's or group's page.
#include "SDK/model/TamorObject.h"

class TamorCounters : public TamorObject {
    TAMOR_MODEL_CLASS(TamorCounters)

public:
    TamorValue albums;
    TamorValue audios;
    TamorValue subscriptions;
    TamorValue notes;
    TamorValue groups;
    TamorValue friends;
    TamorValue followers;
    TamorValue videos;
    TamorValue user_photos;
    TamorValue user_videos;
    TamorValue mutual_friends;
    TamorValue online_friends;
    TamorValue photos;
    TamorValue documents;
    TamorValue topics;
};
