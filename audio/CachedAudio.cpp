#include "audio/CachedAudio.h"

#include "platform/core/Json.h"

std::shared_ptr<CachedAudio> CachedAudio::initWithDictionary(const nlohmann::json& row) {
    auto a = std::make_shared<CachedAudio>();
    a->aid = core::jsonInt64(row, "aid");
    a->owner_id = core::jsonInt64(row, "owner_id");
    a->artist = core::jsonString(row, "artist");
    a->title = core::jsonString(row, "title");
    a->duration = core::jsonInt64(row, "duration");
    a->url = core::jsonString(row, "url");
    a->lyrics_id = core::jsonNumberIf(row, "lyrics_id");
    return a;
}
