#include "SDK/model/TamorGeoPlace.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorGeoPlace> TamorGeoPlace::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorGeoPlace>();
    o->showmap = readValue(dict, "showmap");
    o->type = readValue(dict, "type");
    o->title = readValue(dict, "title");
    o->address = readValue(dict, "address");
    o->city_id = readValue(dict, "city_id");
    o->country_id = readValue(dict, "country_id");
    o->place_id = readValue(dict, "place_id");
    return o;
}

core::Json TamorGeoPlace::serialize() const {
    core::Json d = core::Json::object();
    put(d, "showmap", showmap);
    put(d, "type", type);
    put(d, "title", title);
    put(d, "address", address);
    put(d, "city_id", city_id);
    put(d, "country_id", country_id);
    put(d, "place_id", place_id);
    return d;
}
