#include "SDK/model/TamorPhotoAlbum.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorPhotoAlbum> TamorPhotoAlbum::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorPhotoAlbum>();
    o->aid = readValue(dict, "aid");
    o->size = readValue(dict, "size");
    o->title = readText(dict, "title");
    o->created = readValue(dict, "created");
    o->privacy = readValue(dict, "privacy");
    o->updated = readValue(dict, "updated");
    o->can_upload = readValue(dict, "can_upload");
    o->thumb_id = readValue(dict, "thumb_id");
    o->owner_id = readValue(dict, "owner_id");
    o->description = readText(dict, "description");
    o->thumb_src = readValue(dict, "thumb_src");
    return o;
}
