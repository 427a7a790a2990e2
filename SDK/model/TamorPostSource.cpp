#include "SDK/model/TamorPostSource.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorPostSource> TamorPostSource::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorPostSource>();
    o->data = readValue(dict, "data");
    o->type = readValue(dict, "type");
    return o;
}

core::Json TamorPostSource::serialize() const {
    core::Json d = core::Json::object();
    put(d, "data", data);
    put(d, "type", type);
    return d;
}
