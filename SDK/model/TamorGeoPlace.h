#pragma once
// The named place of a geo point.
#include "SDK/model/TamorObject.h"

class TamorGeoPlace : public TamorObject {
    TAMOR_MODEL_CLASS(TamorGeoPlace)

public:
    core::Json serialize() const override;

    TamorValue showmap;
    TamorValue type;
    TamorValue title;
    TamorValue address;
    TamorValue city_id;
    TamorValue country_id;
    TamorValue place_id;
};
