#pragma once
// The shared record of one track file being filled during one play. Every field is guarded by
// the relay's file lock.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

struct CacheByteRange {
    std::uint64_t location = 0;
    std::uint64_t length = 0;
    std::uint64_t end() const { return location + length; }
    bool operator==(const CacheByteRange&) const = default;
};

class CacheFileInfo : public core::Object {
public:
    CacheFileInfo(std::string aid, std::string oid, std::string cachePath)
        : aid(std::move(aid)), oid(std::move(oid)), cachePath(std::move(cachePath)) {}

    std::string aid;
    std::string oid;
    std::string cachePath;  // the temp file
    std::vector<CacheByteRange> ranges;  // written and recorded; merged
    std::int64_t totalSize = 0;          // 0 while unknown
    std::int64_t totalWrited = 0;        // distinct bytes written
    bool cached = false;                 // complete and moved; nothing more happens to it
    // The temp file was given up (deleted, or handed to a newer play of the same track):
    // nothing more is written or recorded for this record.
    bool discarded = false;

    bool sameTrack(const CacheFileInfo& other) const;
    // The recorded ranges cover every byte of the track.
    bool coversTrack() const;
    // Progress in percent; 100 once nothing is missing or while the size is unknown.
    float percent() const;
    // Forgets what was written (the temp file is gone or empty).
    void clearRecords();
};

// Merges ranges that overlap or touch into maximal ranges (in no particular order).
std::vector<CacheByteRange> unionRanges(std::vector<CacheByteRange> ranges);
