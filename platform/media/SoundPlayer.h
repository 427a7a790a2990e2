#pragma once
// Short sounds (alerts, clicks): a wave file is decoded once and played in the background on
// the player's own thread, one after another, into the audio sink. Without a sound device the
// sounds are decoded and dropped, so a bad file is still noticed.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/DispatchQueue.h"
#include "platform/media/AudioSink.h"

namespace media {

class SoundPlayer {
public:
    static SoundPlayer& shared();

    // Queues the wave file at path; false (and a log line) when it cannot be read or decoded.
    bool playFile(const std::string& path);
    // The resource "sounds/<name>" of the application's resources folder.
    bool playResource(const std::string& name);

    // Where sounds go. nullptr: the sound device, or silence without one.
    void setSink(std::shared_ptr<AudioSink> sink);
    // The paths asked to play, oldest first (diagnostics and tests).
    std::vector<std::string> played() const;
    void clearPlayed();
    // Waits until everything queued has been played.
    void waitUntilIdle();

    static std::string resourcePath(const std::string& name);

private:
    SoundPlayer();
    std::shared_ptr<AudioSink> sinkLocked();

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const PcmSound>> decoded_;
    std::shared_ptr<AudioSink> sink_;
    bool sinkChosen_ = false;
    std::vector<std::string> played_;
    core::DispatchQueue queue_;
};

}  // namespace media
