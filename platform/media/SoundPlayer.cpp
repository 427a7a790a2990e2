#include "platform/media/SoundPlayer.h"

#include "platform/core/Log.h"
#include "platform/gfx/Resources.h"

namespace media {

SoundPlayer& SoundPlayer::shared() {
    static SoundPlayer player;
    return player;
}

SoundPlayer::SoundPlayer() : queue_("media.sounds") {}

std::string SoundPlayer::resourcePath(const std::string& name) {
    return gfx::resourcesDir() + "/sounds/" + name;
}

bool SoundPlayer::playResource(const std::string& name) { return playFile(resourcePath(name)); }

std::shared_ptr<AudioSink> SoundPlayer::sinkLocked() {
    if (!sinkChosen_) {
        sink_ = openDeviceAudioSink();
        if (!sink_) sink_ = std::make_shared<NullAudioSink>();
        sinkChosen_ = true;
    }
    return sink_;
}

bool SoundPlayer::playFile(const std::string& path) {
    std::shared_ptr<const PcmSound> sound;
    {
        std::lock_guard lock(mutex_);
        played_.push_back(path);
        if (auto it = decoded_.find(path); it != decoded_.end()) sound = it->second;
    }
    if (!sound) {
        core::Error error;
        auto pcm = decodeWavFile(path, &error);
        if (!pcm) {
            core::logWarning("sound " + path + ": " + error.localizedDescription());
            return false;
        }
        sound = std::make_shared<const PcmSound>(std::move(*pcm));
        std::lock_guard lock(mutex_);
        decoded_.emplace(path, sound);
    }
    queue_.async([this, sound] {
        std::shared_ptr<AudioSink> sink;
        {
            std::lock_guard lock(mutex_);
            sink = sinkLocked();
        }
        if (!sink->play(*sound)) core::logWarning("a sound could not be played");
    });
    return true;
}

void SoundPlayer::setSink(std::shared_ptr<AudioSink> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
    sinkChosen_ = sink_ != nullptr;
}

std::vector<std::string> SoundPlayer::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void SoundPlayer::clearPlayed() {
    std::lock_guard lock(mutex_);
    played_.clear();
}

void SoundPlayer::waitUntilIdle() { queue_.drain(); }

}  // namespace media
