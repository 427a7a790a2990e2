#include "SDK/model/TamorNotification.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorNotification> TamorNotification::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorNotification>();
    o->date = readValue(dict, "date");
    o->type = readValue(dict, "type");
    if (dict.is_object()) o->dictionary = boundedCopy(dict);
    return o;
}
