#include "SDK/model/TamorReply.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorReply> TamorReply::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorReply>();
    o->date = readValue(dict, "date");
    o->id = readValue(dict, "id");
    o->text = readText(dict, "text");
    return o;
}
