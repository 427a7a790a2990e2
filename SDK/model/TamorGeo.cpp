#include "SDK/model/TamorGeo.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorGeo> TamorGeo::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorGeo>();
    // "lat lon", split at every single blank; a one-part text leaves the longitude empty and
    // extra parts are ignored.
    if (auto coordinates = core::jsonStringIf(dict, "coordinates")) {
        const std::string& c = *coordinates;
        std::size_t blank = c.find(' ');
        o->latitude = TamorValue(c.substr(0, blank));
        if (blank != std::string::npos) {
            std::size_t next = c.find(' ', blank + 1);
            o->longitude = TamorValue(c.substr(blank + 1, next == std::string::npos ? std::string::npos : next - blank - 1));
        }
    }
    o->type = readValue(dict, "type");
    if (o->type.isString() && o->type.toString() == "place") {
        const core::Json* p = objectAt(dict, "place");
        o->place = TamorGeoPlace::initWithDictionary(p ? *p : core::Json());
    }
    return o;
}

core::Json TamorGeo::serialize() const {
    core::Json d = core::Json::object();
    if (!latitude.empty() && !longitude.empty()) d["coordinates"] = latitude.toString() + " " + longitude.toString();
    put(d, "type", type);
    putObject(d, "place", place);
    return d;
}
