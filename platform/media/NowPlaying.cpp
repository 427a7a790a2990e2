#include "platform/media/NowPlaying.h"

#include "platform/core/NotificationCenter.h"

namespace media {

NowPlayingCenter& NowPlayingCenter::defaultCenter() {
    static NowPlayingCenter center;
    return center;
}

void NowPlayingCenter::setNowPlayingInfo(std::optional<NowPlayingInfo> info) {
    {
        std::lock_guard lock(mutex_);
        info_ = std::move(info);
        updates_ += 1;
    }
    core::NotificationCenter::defaultCenter().post(kNowPlayingDidChangeNotification);
}

void NowPlayingCenter::setPlaybackState(PlaybackState state) {
    {
        std::lock_guard lock(mutex_);
        if (state_ == state) return;
        state_ = state;
    }
    core::NotificationCenter::defaultCenter().post(kNowPlayingDidChangeNotification);
}

PlaybackState NowPlayingCenter::playbackState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::optional<NowPlayingInfo> NowPlayingCenter::nowPlayingInfo() const {
    std::lock_guard lock(mutex_);
    return info_;
}

int NowPlayingCenter::updateCount() const {
    std::lock_guard lock(mutex_);
    return updates_;
}

void NowPlayingCenter::beginReceivingRemoteControlEvents() {
    std::lock_guard lock(mutex_);
    receiving_ = true;
}

bool NowPlayingCenter::isReceivingRemoteControlEvents() const {
    std::lock_guard lock(mutex_);
    return receiving_;
}

void NowPlayingCenter::deliverRemoteControlEvent(int type, int subtype) {
    if (!isReceivingRemoteControlEvents()) return;
    core::NotificationCenter::defaultCenter().post(kMediaEventNotification,
                                                   std::make_shared<RemoteControlEvent>(type, subtype));
}

void NowPlayingCenter::resetForTesting() {
    std::lock_guard lock(mutex_);
    info_.reset();
    state_ = PlaybackState::Stopped;
    updates_ = 0;
    receiving_ = false;
}

}  // namespace media
