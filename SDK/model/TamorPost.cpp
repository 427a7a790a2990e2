#include "SDK/model/TamorPost.h"

#include "SDK/model/ModelReading.h"

std::shared_ptr<TamorPost> TamorPost::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorPost>();
    if (dict.is_object()) o->dictionary = model::boundedCopy(dict);
    return o;
}

core::Json TamorPost::serialize() const { return dictionary.is_object() ? dictionary : core::Json::object(); }
