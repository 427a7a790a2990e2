#pragma once
// A point on the map, or a named place ("type" "place"). The coordinates are kept as the
// decimal texts the service sends.
#include "SDK/model/TamorGeoPlace.h"
#include "SDK/model/TamorObject.h"

class TamorGeo : public TamorObject {
    TAMOR_MODEL_CLASS(TamorGeo)

public:
    core::Json serialize() const override;

    TamorValue latitude;
    TamorValue longitude;
    TamorValue type;
    std::shared_ptr<TamorGeoPlace> place;
};
