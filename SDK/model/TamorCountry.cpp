#include "SDK/model/TamorCountry.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorCountry> TamorCountry::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorCountry>();
    // Always a number: the integer value of "cid" (a decimal text counts), else 0.
    o->cid = TamorValue(core::jsonInt64(dict, "cid"));
    o->name = readText(dict, "name");
    return o;
}
