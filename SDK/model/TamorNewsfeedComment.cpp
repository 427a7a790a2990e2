#include "SDK/model/TamorNewsfeedComment.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorNewsfeedComment> TamorNewsfeedComment::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorNewsfeedComment>();
    o->date = readValue(dict, "date");
    o->type = readValue(dict, "type");
    o->source_id = readValue(dict, "source_id");
    o->post_object = TamorPost::initWithDictionary(dict);
    return o;
}
