#include "SDK/model/TamorFriendRequest.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorFriendRequest> TamorFriendRequest::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorFriendRequest>();
    o->message = readText(dict, "message");
    o->uid = readValue(dict, "uid");
    if (const core::Json* mutual = objectAt(dict, "mutual")) o->mutual = readRawArray(*mutual, "users");
    return o;
}
