#include "SDK/model/TamorAudio.h"

#include "SDK/model/ModelReading.h"

using namespace model;

namespace {
// The unescaped text with blanks and tabs cut from both ends.
TamorValue trimmedText(const core::Json& dict, const char* key) {
    TamorValue v = readText(dict, key);
    if (!v.isString()) return v;
    const std::string& s = v.json().get_ref<const std::string&>();
    std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return TamorValue(std::string());
    std::size_t end = s.find_last_not_of(" \t");
    return TamorValue(s.substr(begin, end - begin + 1));
}
}  // namespace

std::shared_ptr<TamorAudio> TamorAudio::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorAudio>();
    o->aid = readValue(dict, "aid");
    o->artist = trimmedText(dict, "artist");
    // Only a missing or empty artist falls back; one of blanks alone stays empty.
    if (o->artist.empty()) o->artist = trimmedText(dict, "performer");
    o->duration = readValue(dict, "duration");
    o->url = readValue(dict, "url");
    o->title = trimmedText(dict, "title");
    o->owner_id = readValue(dict, "owner_id");
    o->lyrics_id = readValue(dict, "lyrics_id");
    return o;
}

core::Json TamorAudio::serialize() const {
    core::Json d = core::Json::object();
    put(d, "aid", aid);
    put(d, "artist", artist);
    put(d, "duration", duration);
    put(d, "url", url);
    put(d, "title", title);
    put(d, "owner_id", owner_id);
    put(d, "lyrics_id", lyrics_id);
    return d;
}
