#include "SDK/model/TamorNote.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorNote> TamorNote::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorNote>();
    o->ncom = readValue(dict, "ncom");
    o->nid = readValue(dict, "nid");
    o->title = readText(dict, "title");
    o->can_comment = readValue(dict, "can_comment");
    o->comment_privacy = readValue(dict, "comment_privacy");
    o->date = readValue(dict, "date");
    o->privacy = readValue(dict, "privacy");
    o->read_ncom = readValue(dict, "read_ncom");
    o->text = readText(dict, "text");
    o->text_wiki = readValue(dict, "text_wiki");
    o->uid = readValue(dict, "uid");
    return o;
}
