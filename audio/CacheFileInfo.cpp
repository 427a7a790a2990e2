#include "audio/CacheFileInfo.h"

#include <algorithm>
#include <charconv>

namespace {

std::int64_t toInt(const std::string& s) {
    std::int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

}  // namespace

bool CacheFileInfo::sameTrack(const CacheFileInfo& other) const {
    return toInt(aid) == toInt(other.aid) && toInt(oid) == toInt(other.oid);
}

bool CacheFileInfo::coversTrack() const {
    if (totalSize <= 0) return false;
    for (const auto& r : ranges)
        if (r.location == 0 && r.length >= static_cast<std::uint64_t>(totalSize)) return true;
    return false;
}

float CacheFileInfo::percent() const {
    float p = totalSize > 0 ? static_cast<float>(totalWrited) / static_cast<float>(totalSize) * 100.0f : 100.0f;
    return p >= 100.0f ? 100.0f : p;
}

void CacheFileInfo::clearRecords() {
    ranges.clear();
    totalWrited = 0;
}

std::vector<CacheByteRange> unionRanges(std::vector<CacheByteRange> ranges) {
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [](const CacheByteRange& r) { return r.length == 0; }),
                 ranges.end());
    std::sort(ranges.begin(), ranges.end(),
              [](const CacheByteRange& a, const CacheByteRange& b) { return a.location < b.location; });
    std::vector<CacheByteRange> out;
    for (const auto& r : ranges) {
        if (!out.empty() && r.location <= out.back().end()) {
            out.back().length = std::max(out.back().end(), r.end()) - out.back().location;
        } else {
            out.push_back(r);
        }
    }
    return out;
}
