#include "SDK/model/attachment_note.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<attachment_note> attachment_note::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<attachment_note>();
    o->ncom = readValue(dict, "ncom");
    o->nid = readValue(dict, "nid");
    o->owner_id = readValue(dict, "owner_id");
    o->title = readText(dict, "title");
    return o;
}

core::Json attachment_note::serialize() const {
    core::Json d = core::Json::object();
    put(d, "ncom", ncom);
    put(d, "nid", nid);
    put(d, "owner_id", owner_id);
    put(d, "title", title);
    return d;
}
