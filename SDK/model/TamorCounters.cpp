#include "SDK/model/TamorCounters.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorCounters> TamorCounters::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorCounters>();
    o->albums = readValue(dict, "albums");
    o->audios = readValue(dict, "audios");
    o->subscriptions = readValue(dict, "subscriptions");
    o->notes = readValue(dict, "notes");
    o->groups = readValue(dict, "groups");
    o->friends = readValue(dict, "friends");
    o->followers = readValue(dict, "followers");
    o->videos = readValue(dict, "videos");
    o->user_photos = readValue(dict, "user_photos");
    o->user_videos = readValue(dict, "user_videos");
    o->mutual_friends = readValue(dict, "mutual_friends");
    o->online_friends = readValue(dict, "online_friends");
    o->photos = readValue(dict, "photos");
    o->documents = readValue(dict, "documents");
    return o;
}
