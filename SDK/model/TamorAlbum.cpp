#include "SDK/model/TamorAlbum.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorAlbum> TamorAlbum::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorAlbum>();
    o->title = readText(dict, "title");
    o->owner_id = readValue(dict, "owner_id");
    o->album_id = readValue(dict, "album_id");
    return o;
}
