#include "SDK/model/TamorRelative.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorRelative> TamorRelative::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorRelative>();
    o->type = readValue(dict, "type");
    o->uid = readValue(dict, "uid");
    return o;
}
