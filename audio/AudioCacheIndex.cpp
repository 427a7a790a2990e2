#include "audio/AudioCacheIndex.h"

#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/Paths.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "storage/SQDB.h"

// The database and its mutex outlive the index while a page read still runs.
struct AudioCacheIndex::Shared {
    explicit Shared(const std::filesystem::path& folder) : db(folder) {}
    std::mutex mutex;
    SQDB db;
};

namespace {

std::string fileName(std::int64_t oid, std::int64_t aid) {
    return std::to_string(oid) + "_" + std::to_string(aid) + ".mp3";
}

}  // namespace

AudioCacheIndex::AudioCacheIndex(const std::filesystem::path& databaseFolder, std::filesystem::path cacheFolder,
                                 AudioCachePlayer* player)
    : shared_(std::make_shared<Shared>(databaseFolder)), cacheFolder_(std::move(cacheFolder)), player_(player) {
    std::lock_guard lock(shared_->mutex);
    openResult_ = shared_->db.open("AudioCache.db");
    if (openResult_ == SQDB::kOpenCreated) {
        shared_->db.executeQuery(
            "CREATE TABLE audios(num INTEGER PRIMARY KEY ASC, aid INTEGER, owner_id INTEGER, artist TEXT, "
            "title TEXT, duration INTEGER, url TEXT, lyrics_id INTEGER);");
        shared_->db.executeQuery("CREATE INDEX IF NOT EXISTS idx ON audios(aid, owner_id);");
    }
}

AudioCacheIndex::~AudioCacheIndex() = default;

bool AudioCacheIndex::addAudioToCache(const TamorAudio& audio) {
    std::int64_t aid = audio.aid.toInt64();
    std::int64_t oid = audio.owner_id.toInt64();
    if (aid == 0 || oid == 0) return false;
    auto text = [](const TamorValue& v) { return v.empty() ? SQValue(nullptr) : SQValue(v.toString()); };
    std::lock_guard lock(shared_->mutex);
    SQDB& db = shared_->db;
    // The table has no unique key: a track completed again replaces its row, so the list
    // shows it once.
    if (!db.beginTransaction()) return false;
    bool ok = db.executeQuery("DELETE FROM audios WHERE aid = ? AND owner_id = ?", {aid, oid}) &&
              db.executeQuery(
                  "INSERT OR REPLACE INTO audios(aid, owner_id, artist, title, duration, url, lyrics_id) "
                  "VALUES(?, ?, ?, ?, ?, ?, ?)",
                  {aid, oid, text(audio.artist), text(audio.title), audio.duration.toInt64(), text(audio.url),
                   audio.lyrics_id.empty() ? SQValue(nullptr) : SQValue(audio.lyrics_id.toInt64())});
    if (!ok) {
        db.rollbackTransaction();
        return false;
    }
    return db.commitTransaction();
}

void AudioCacheIndex::deleteAudioFromCacheWithOidAndAid(std::int64_t oid, std::int64_t aid) {
    if (player_ && player_->isPlayingAudioWithOidAndAid(oid, aid)) player_->stopPlaying();
    std::lock_guard lock(shared_->mutex);
    shared_->db.executeQuery("DELETE FROM audios WHERE aid = ? AND owner_id = ?", {aid, oid});
    std::error_code ec;
    std::filesystem::remove(cacheFolder_ / fileName(oid, aid), ec);  // a missing file is no error
    if (ec) core::logWarning("cannot remove a cached track: " + ec.message());
}

void AudioCacheIndex::cleanCache() {
    if (player_) player_->stopPlaying();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->db.executeQuery("DELETE FROM audios");
    }
    std::error_code ec;
    std::filesystem::remove_all(cacheFolder_, ec);
    if (ec) core::logWarning("cannot empty the audio cache: " + ec.message());
    if (!core::makeDirectories(cacheFolder_.string()))
        core::logError("cannot make the audio cache folder: " + std::string(std::strerror(errno)));
}

void AudioCacheIndex::loadAudioWithOffsetAndCount(std::int64_t offset, std::int64_t count) {
    std::thread([shared = shared_, offset, count] {
        auto page = std::make_shared<AudioCachePage>();
        page->offset = offset;
        page->count = count;
        SQDB::Rows rows;
        {
            std::lock_guard lock(shared->mutex);
            rows = shared->db.resultsOfQuery(
                "SELECT * FROM audios WHERE aid != 0 ORDER BY num ASC LIMIT ? OFFSET ?", {count, offset});
        }
        for (const auto& row : rows) page->result.push_back(TamorAudio::initWithDictionary(row));
        core::DispatchQueue::main().async(
            [page] { core::NotificationCenter::defaultCenter().post(kAudioDidLoadedFromCache, page); });
    }).detach();
}
