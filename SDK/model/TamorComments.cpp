#include "SDK/model/TamorComments.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorComments> TamorComments::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorComments>();
    o->count = readValue(dict, "count");
    o->can_post = readValue(dict, "can_post");
    o->list = readList<TamorComment>(dict, "list");
    return o;
}

core::Json TamorComments::serialize() const {
    core::Json d = core::Json::object();
    put(d, "count", count);
    put(d, "can_post", can_post);
    return d;
}
