#include "SDK/model/TamorReposts.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorReposts> TamorReposts::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorReposts>();
    o->count = readValue(dict, "count");
    o->user_reposted = readValue(dict, "user_reposted");
    return o;
}

core::Json TamorReposts::serialize() const {
    core::Json d = core::Json::object();
    put(d, "count", count);
    put(d, "user_reposted", user_reposted);
    return d;
}
