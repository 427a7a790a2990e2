#include "SDK/model/TamorDocument.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorDocument> TamorDocument::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorDocument>();
    o->title = readText(dict, "title");
    o->did = readValue(dict, "did");
    o->owner_id = readValue(dict, "owner_id");
    o->size = readValue(dict, "size");
    o->url = readValue(dict, "url");
    o->ext = readValue(dict, "ext");
    o->thumb = readValue(dict, "thumb");
    o->thumb_s = readValue(dict, "thumb_s");
    o->access_key = readValue(dict, "access_key");
    return o;
}

core::Json TamorDocument::serialize() const {
    core::Json d = core::Json::object();
    put(d, "title", title);
    put(d, "did", did);
    put(d, "owner_id", owner_id);
    put(d, "size", size);
    put(d, "url", url);
    put(d, "ext", ext);
    put(d, "thumb", thumb);
    put(d, "thumb_s", thumb_s);
    put(d, "access_key", access_key);
    return d;
}
