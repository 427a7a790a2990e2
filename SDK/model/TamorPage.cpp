#include "SDK/model/TamorPage.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorPage> TamorPage::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorPage>();
    o->created = readValue(dict, "created");
    o->creator_id = readValue(dict, "creator_id");
    o->current_user_can_edit = readValue(dict, "current_user_can_edit");
    o->current_user_can_edit_access = readValue(dict, "current_user_can_edit_access");
    o->edited = readValue(dict, "edited");
    o->editor_id = readValue(dict, "editor_id");
    o->group_id = readValue(dict, "group_id");
    o->parent = readValue(dict, "parent");
    o->parent2 = readValue(dict, "parent2");
    o->pid = readValue(dict, "pid");
    o->source = readValue(dict, "source");
    o->title = readText(dict, "title");
    o->who_can_edit = readValue(dict, "who_can_edit");
    o->who_can_view = readValue(dict, "who_can_view");
    o->html = readValue(dict, "html");
    return o;
}
