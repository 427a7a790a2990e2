#include "SDK/model/TamorVideo.h"

#include "SDK/model/ModelReading.h"

using namespace model;

namespace {
TamorValue privacyType(const core::Json& dict, const char* key) {
    const core::Json* privacy = objectAt(dict, key);
    return privacy ? readValue(*privacy, "type") : TamorValue();
}
}  // namespace

std::shared_ptr<TamorVideo> TamorVideo::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorVideo>();
    o->image = readValue(dict, "image");
    o->date = readValue(dict, "date");
    o->files = readRawObject(dict, "files");
    o->link = readValue(dict, "link");
    o->duration = readValue(dict, "duration");
    o->description = readText(dict, "description");
    o->vid = readValue(dict, "vid");
    if (o->vid.empty()) o->vid = readValue(dict, "id");
    o->owner_id = readValue(dict, "owner_id");
    o->title = readText(dict, "title");
    o->player = readValue(dict, "player");
    o->thumb = readValue(dict, "thumb");
    o->views = readValue(dict, "views");
    o->privacy_comment = privacyType(dict, "privacy_comment");
    o->privacy_view = privacyType(dict, "privacy_view");
    o->can_comment = readValue(dict, "can_comment");
    if (o->image.empty()) o->image = o->thumb;
    return o;
}

core::Json TamorVideo::serialize() const {
    core::Json d = core::Json::object();
    put(d, "image", image);
    put(d, "date", date);
    putRaw(d, "files", files);
    put(d, "link", link);
    put(d, "duration", duration);
    put(d, "description", description);
    put(d, "title", title);
    put(d, "vid", vid);
    put(d, "owner_id", owner_id);
    put(d, "player", player);
    put(d, "thumb", thumb);
    put(d, "views", views);
    return d;
}
