#pragma once
// What the cache index needs of the audio player: whether a track is the one playing, and
// stopping it before its file goes. The player engine implements it.
#include <cstdint>

class AudioCachePlayer {
public:
    virtual ~AudioCachePlayer() = default;
    virtual bool isPlayingAudioWithOidAndAid(std::int64_t oid, std::int64_t aid) const = 0;
    virtual void stopPlaying() = 0;
};
