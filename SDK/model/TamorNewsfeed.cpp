#include "SDK/model/TamorNewsfeed.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorNewsfeed> TamorNewsfeed::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorNewsfeed>();
    o->readParamsWithUsersDict(dict, {});
    return o;
}

void TamorNewsfeed::readParamsWithUsersDict(const core::Json& item, const UsersById& users) {
    date = readValue(item, "date");
    type = readValue(item, "type");
    source_id = readValue(item, "source_id");
    if (auto it = users.find(source_id.toInt64()); it != users.end()) sourceUser = it->second;
    if (type.isString() && type.toString() == "post") post_object = TamorPost::initWithDictionary(item);
}
