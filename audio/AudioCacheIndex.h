#pragma once
// The index of finished tracks in the cache folder ("AudioCache.db"), so the cache list can show
// them without opening the files. Writes come from the main thread, page reads run on a thread
// of their own; one mutex serialises every use of the database.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/AudioCachePlayer.h"
#include "SDK/model/TamorAudio.h"
#include "platform/core/Object.h"

class SQDB;

inline constexpr const char* kAudioDidLoadedFromCache = "audioDidLoadedFromCache";

// The object of "audioDidLoadedFromCache": the request's offset and count, and the tracks.
struct AudioCachePage : core::Object {
    std::int64_t offset = 0;
    std::int64_t count = 0;
    std::vector<std::shared_ptr<TamorAudio>> result;
};

class AudioCacheIndex {
public:
    // Opens databaseFolder/"AudioCache.db" (making its schema when the file is new); the
    // tracks' files live in cacheFolder. player may be null; it must outlive the index.
    AudioCacheIndex(const std::filesystem::path& databaseFolder, std::filesystem::path cacheFolder,
                    AudioCachePlayer* player);
    ~AudioCacheIndex();

    // Adds the track's row (replacing an earlier row of the same track). Tracks with an id or
    // owner of 0 are not indexed.
    bool addAudioToCache(const TamorAudio& audio);
    // Stops the track when it is playing, then removes its rows and its file.
    void deleteAudioFromCacheWithOidAndAid(std::int64_t oid, std::int64_t aid);
    // Returns at once; "audioDidLoadedFromCache" brings the page on the main thread.
    void loadAudioWithOffsetAndCount(std::int64_t offset, std::int64_t count);
    // Stops playback, removes every row and leaves an empty cache folder.
    void cleanCache();

    // The database's open answer (SQDB::kOpen...).
    int openResult() const { return openResult_; }

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::filesystem::path cacheFolder_;
    AudioCachePlayer* player_;
    int openResult_;
};
