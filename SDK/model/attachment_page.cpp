#include "SDK/model/attachment_page.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<attachment_page> attachment_page::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<attachment_page>();
    o->title = readText(dict, "title");
    o->gid = readValue(dict, "gid");
    o->pid = readValue(dict, "pid");
    return o;
}

core::Json attachment_page::serialize() const {
    core::Json d = core::Json::object();
    put(d, "title", title);
    put(d, "gid", gid);
    put(d, "pid", pid);
    return d;
}
