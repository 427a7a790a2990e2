#include "SDK/model/TamorComment.h"

#include "SDK/model/ModelReading.h"

std::shared_ptr<TamorComment> TamorComment::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorComment>();
    if (dict.is_object()) o->dictionary = model::boundedCopy(dict);
    return o;
}
