#pragma once
// What the audio rows need of the shared audio player. The player installs itself and posts
// its notifications on the main thread with the track (TamorAudio) as object; with no player
// installed nothing is loaded and nothing plays.
#include <memory>
#include <vector>

#include "platform/core/Seam.h"
#include "views/InstalledService.h"

class TamorAudio;

class AttachmentAudioPlayer : public InstalledService<AttachmentAudioPlayer> {
public:
    // Posted on the first progress tick of a track and when play is pressed with a sender.
    static constexpr const char* kDidStartPlaying = "audioDidStartPlaying";
    // Posted before a new track is prepared, when playback stops and at the end of a track.
    static constexpr const char* kDidStopPlaying = "audioDidStopPlaying";
    // Posted on every progress tick.
    static constexpr const char* kProgressDidChange = "audioProgressDidChanged";

    virtual ~AttachmentAudioPlayer() = default;

    // The loaded track, or nullptr.
    virtual std::shared_ptr<TamorAudio> playingAudio() = 0;
    virtual bool isPlaying() = 0;
    // Played fraction of the loaded track, 0 to 1; 0 makes it start over at the next play.
    virtual double progress() = 0;
    virtual void setProgress(double progress) = 0;
    // Without a sender: pauses when playing, plays when paused, starts the current track when
    // there is no player yet.
    virtual void playButtonClick() = 0;
    virtual void seekToProgress(float progress) = 0;
    // Replaces the queue and starts the track at the index; an empty list stops.
    virtual void setAudioListAndSongNumber(const std::vector<std::shared_ptr<TamorAudio>>& list, int index) = 0;
    virtual void stopPlaying() = 0;
};

inline const core::Seam attachmentAudioPlayerSeam{"AttachmentAudioPlayer", [] { return AttachmentAudioPlayer::shared() != nullptr; }};
