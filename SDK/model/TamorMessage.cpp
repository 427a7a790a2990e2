#include "SDK/model/TamorMessage.h"

#include "SDK/model/ModelReading.h"

std::shared_ptr<TamorMessage> TamorMessage::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorMessage>();
    if (dict.is_object()) o->dictionary = model::boundedCopy(dict);
    return o;
}

core::Json TamorMessage::serialize() const { return dictionary.is_object() ? dictionary : core::Json::object(); }
