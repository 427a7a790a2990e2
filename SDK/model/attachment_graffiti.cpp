#include "SDK/model/attachment_graffiti.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<attachment_graffiti> attachment_graffiti::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<attachment_graffiti>();
    o->gid = readValue(dict, "gid");
    o->owner_id = readValue(dict, "owner_id");
    o->src = readValue(dict, "src");
    o->src_big = readValue(dict, "src_big");
    return o;
}

core::Json attachment_graffiti::serialize() const {
    core::Json d = core::Json::object();
    put(d, "gid", gid);
    put(d, "owner_id", owner_id);
    put(d, "src", src);
    put(d, "src_big", src_big);
    return d;
}
