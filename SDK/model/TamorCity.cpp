#include "SDK/model/TamorCity.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorCity> TamorCity::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorCity>();
    // Always a number: the integer value of "cid" (a decimal text counts), else 0.
    o->cid = TamorValue(core::jsonInt64(dict, "cid"));
    o->name = readText(dict, "name");
    return o;
}
