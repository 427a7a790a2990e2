#pragma once
// The relay's reports to the player engine, always delivered on the main queue.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class CacheFileInfo;

inline constexpr const char* kAudioCacheProgressChanged = "audioCacheProgressChanged";
inline constexpr const char* kAudioCacheProgressEnd = "audioCacheProgressEnd";
inline constexpr const char* kAudioCacheProgressError = "audioCacheProgressError";

// The object of each is a JSON array: [aid, oid] (strings), and for progress a third element,
// the percent, read from the record when the post runs on the main queue. pending is cleared
// just before the progress is read.
void postAudioCacheProgress(std::string aid, std::string oid, std::shared_ptr<CacheFileInfo> info,
                            std::shared_ptr<std::mutex> fileLock, std::shared_ptr<std::atomic<bool>> pending);
// A complete file: a progress of 100 percent, then the end, so a listener's last progress is
// always the whole track.
void postAudioCacheEnd(std::string aid, std::string oid);
void postAudioCacheError(std::string aid, std::string oid);
