#include "SDK/model/TamorAnswer.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorAnswer> TamorAnswer::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorAnswer>();
    o->id = readValue(dict, "id");
    o->text = readText(dict, "text");
    o->votes = readValue(dict, "votes");
    o->rate = readValue(dict, "rate");
    return o;
}

core::Json TamorAnswer::serialize() const {
    core::Json d = core::Json::object();
    put(d, "id", id);
    put(d, "text", text);
    put(d, "votes", votes);
    put(d, "rate", rate);
    return d;
}
