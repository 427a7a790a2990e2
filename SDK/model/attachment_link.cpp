#include "SDK/model/attachment_link.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<attachment_link> attachment_link::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<attachment_link>();
    o->url = readValue(dict, "url");
    o->title = readText(dict, "title");
    o->image_src = readValue(dict, "image_src");
    o->description = readText(dict, "description");
    return o;
}

core::Json attachment_link::serialize() const {
    core::Json d = core::Json::object();
    put(d, "url", url);
    put(d, "title", title);
    put(d, "image_src", image_src);
    put(d, "description", description);
    return d;
}
