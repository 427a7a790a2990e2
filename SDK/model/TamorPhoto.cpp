#include "SDK/model/TamorPhoto.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorPhoto> TamorPhoto::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorPhoto>();
    o->access_key = readValue(dict, "access_key");
    o->aid = readValue(dict, "aid");
    o->created = readValue(dict, "created");
    o->src = readValue(dict, "src");
    o->src_big = readValue(dict, "src_big");
    o->src_small = readValue(dict, "src_small");
    o->src_xbig = readValue(dict, "src_xbig");
    o->src_xxbig = readValue(dict, "src_xxbig");
    o->src_xxxbig = readValue(dict, "src_xxxbig");
    o->height = readValue(dict, "height");
    o->width = readValue(dict, "width");
    o->user_id = readValue(dict, "user_id");
    o->likes = readObject<TamorLikes>(dict, "likes");
    o->owner_id = readValue(dict, "owner_id");
    o->pid = readValue(dict, "pid");
    o->text = readText(dict, "text");
    return o;
}

core::Json TamorPhoto::serialize() const {
    core::Json d = core::Json::object();
    put(d, "access_key", access_key);
    put(d, "aid", aid);
    put(d, "created", created);
    put(d, "src", src);
    put(d, "src_big", src_big);
    put(d, "src_small", src_small);
    put(d, "src_xbig", src_xbig);
    put(d, "src_xxbig", src_xxbig);
    put(d, "src_xxxbig", src_xxxbig);
    put(d, "height", height);
    put(d, "width", width);
    putObject(d, "likes", likes);
    put(d, "owner_id", owner_id);
    put(d, "pid", pid);
    put(d, "text", text);
    return d;
}
