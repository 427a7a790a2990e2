#include "SDK/model/TamorLikes.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorLikes> TamorLikes::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorLikes>();
    o->can_like = readValue(dict, "can_like");
    o->can_publish = readValue(dict, "can_publish");
    o->count = readValue(dict, "count");
    o->user_likes = readValue(dict, "user_likes");
    return o;
}

core::Json TamorLikes::serialize() const {
    core::Json d = core::Json::object();
    put(d, "can_like", can_like);
    put(d, "can_publish", can_publish);
    put(d, "count", count);
    put(d, "user_likes", user_likes);
    return d;
}
