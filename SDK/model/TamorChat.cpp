#include "SDK/model/TamorChat.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorChat> TamorChat::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorChat>();
    o->chat_id = readValue(dict, "chat_id");
    o->title = readText(dict, "title");
    o->admin_id = readValue(dict, "admin_id");
    o->users = readRawArray(dict, "users");
    return o;
}
