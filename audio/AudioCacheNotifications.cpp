#include "audio/AudioCacheNotifications.h"

#include "audio/CacheFileInfo.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"

void postAudioCacheProgress(std::string aid, std::string oid, std::shared_ptr<CacheFileInfo> info,
                            std::shared_ptr<std::mutex> fileLock, std::shared_ptr<std::atomic<bool>> pending) {
    core::DispatchQueue::main().async([aid = std::move(aid), oid = std::move(oid), info = std::move(info),
                                       fileLock = std::move(fileLock), pending = std::move(pending)] {
        pending->store(false);
        float percent;
        {
            std::lock_guard lock(*fileLock);
            percent = info->percent();
        }
        core::NotificationCenter::defaultCenter().postValue(kAudioCacheProgressChanged,
                                                            nlohmann::json::array({aid, oid, percent}));
    });
}

namespace {

void postPair(const char* name, std::string aid, std::string oid) {
    core::DispatchQueue::main().async([name, aid = std::move(aid), oid = std::move(oid)] {
        core::NotificationCenter::defaultCenter().postValue(name, nlohmann::json::array({aid, oid}));
    });
}

}  // namespace

void postAudioCacheEnd(std::string aid, std::string oid) {
    // A coalesced progress report may have read the record before the last bytes arrived, so
    // the end carries its own 100 percent, delivered just before it in one piece of work.
    core::DispatchQueue::main().async([aid = std::move(aid), oid = std::move(oid)] {
        auto& center = core::NotificationCenter::defaultCenter();
        center.postValue(kAudioCacheProgressChanged, nlohmann::json::array({aid, oid, 100.0f}));
        center.postValue(kAudioCacheProgressEnd, nlohmann::json::array({aid, oid}));
    });
}

void postAudioCacheError(std::string aid, std::string oid) {
    postPair(kAudioCacheProgressError, std::move(aid), std::move(oid));
}
