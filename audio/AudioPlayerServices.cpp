// The player's service side and recovery: media errors, the cache status text, link refresh,
// lyrics, the status broadcast and the lock-screen information.
#include <filesystem>

#include "audio/AVPlayerCacheLayer.h"
#include "audio/AudioCacheNotifications.h"
#include "audio/AudioPlayerController.h"
#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AudioMethods.h"
#include "SDK/methods/AuthMethods.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/NowPlaying.h"

namespace {

// "<owner>_<aid>" from the ids as integers, so nothing else can reach a script or a request.
std::string trackKey(const TamorAudio& track) {
    return std::to_string(track.owner_id.toInt64()) + "_" + std::to_string(track.aid.toInt64());
}

const char* kDisableBroadcast = "API.audio.setBroadcast({enabled:\"0\"});";

std::string enableBroadcastScript(const TamorAudio& track) {
    return "API.audio.setBroadcast({enabled:\"1\"});API.status.set({audio:\"" + trackKey(track) + "\"});";
}

void postPair(const char* name, std::int64_t aid, std::int64_t oid, core::Json extra = nullptr) {
    core::Json value = core::Json::array({aid, oid});
    if (!extra.is_null()) value.push_back(std::move(extra));
    core::NotificationCenter::defaultCenter().postValue(name, std::move(value));
}

}  // namespace

void AudioPlayerController::sendRequest(const std::shared_ptr<TamorRequest>& request) {
    TamorAPIController::Instance()->sendRequest(request);
}

// Media errors ------------------------------------------------------------------------------

void AudioPlayerController::playerItemStatusChanged(const std::shared_ptr<media::MediaPlayer>& player) {
    const auto& item = player->currentItem();
    if (item->status() != media::PlayerItemStatus::Failed || !item->error()) return;
    const core::Error& error = *item->error();
    std::string text = error.localizedDescription();
    core::logInfo("audio player: " + error.description());
    // The relay's own address: the service's tracks may live on loopback too (the simulator),
    // and their failures must not be taken for the relay's.
    bool viaRelay = item->url().rfind("http://127.0.0.1:" + std::to_string(port_) + "/?url=", 0) == 0;
    auto track = willPlayingAudio_;
    if (!track) return;
    switch (error.code()) {
    case core::UrlError::CannotConnectToHost:
        if (!viaRelay) return;
        relay_->stopProxyLayer();
        port_ = relay_->startProxyLayer();
        // A relay that cannot listen again would fail the same way for ever.
        if (port_ < 0) track->ignoreCache = true;
        prepareToPlay();
        return;
    case core::UrlError::FileDoesNotExist:
        if (text.find("file://") != std::string::npos) return;
        refreshLink(track);
        return;
    case core::UrlError::Unknown:
        if (!viaRelay) return;
        track->ignoreCache = true;
        prepareToPlay();
        return;
    case media::kMediaErrorCannotDecode: {
        if (!item->isFileURL()) return;
        std::error_code ec;
        std::filesystem::remove(cachedFilePath(*track), ec);
        deleteAudioFromCacheWithOidAndAid(track->owner_id.toInt64(), track->aid.toInt64());
        prepareToPlay();
        return;
    }
    case core::UrlError::TimedOut:
        if (item->isFileURL()) return;
        setCacheText(core::Strings::localized("Caching error"));
        return;
    default:
        return;
    }
}

void AudioPlayerController::refreshLink(const std::shared_ptr<TamorAudio>& track) {
    std::int64_t aid = track->aid.toInt64();
    std::int64_t oid = track->owner_id.toInt64();
    // An expired link is refreshed once per track object; a link that stays dead is an error.
    if (refreshedTrack_.lock() == track) {
        postPair(kAudioCacheProgressError, aid, oid);
        return;
    }
    refreshedTrack_ = track;
    postPair(kAudioCacheUpdatingLink, aid, oid);
    auto request = std::make_shared<audio_getById_req>();
    request->audios = trackKey(*track);
    request->setDidFinishBlock([aid, oid](const std::shared_ptr<TamorRequest>& r) {
        auto res = r->responseAs<audio_getById_res>();
        if (res && res->isSuccess() && res->audios && !res->audios->empty() && res->audios->front())
            postPair(kAudioCacheUpdatedLink, aid, oid, res->audios->front()->url.toString());
        else
            postPair(kAudioCacheProgressError, aid, oid);
    });
    request->setDidFailedBlock(
        [aid, oid](const std::shared_ptr<TamorRequest>&, const core::Error&) { postPair(kAudioCacheProgressError, aid, oid); });
    sendRequest(request);
}

// Cache status ------------------------------------------------------------------------------

void AudioPlayerController::cacheNotification(const core::Notification& n) {
    const core::Json& value = n.value;
    if (!willPlayingAudio_ || !value.is_array() || value.size() < 2) return;
    if (core::jsonToInt64(value[0]) != willPlayingAudio_->aid.toInt64() ||
        core::jsonToInt64(value[1]) != willPlayingAudio_->owner_id.toInt64())
        return;
    if (n.name == kAudioCacheProgressChanged) {
        char text[64];
        double percent = value.size() > 2 ? core::jsonToDouble(value[2]) : 0;
        std::snprintf(text, sizeof text, " %.1f%%", percent);
        setCacheText(core::Strings::localized("Caching") + text);
    } else if (n.name == kAudioCacheProgressEnd) {
        setCacheText(core::Strings::localized("Cached"));
        // The track the report names (checked above), even when its file completed before
        // its first progress tick: a fast download must not leave the file out of the index.
        addAudioToCache(*willPlayingAudio_);
    } else if (n.name == kAudioCacheProgressError) {
        setCacheText(core::Strings::localized("Caching error"));
    } else if (n.name == kAudioCacheUpdatingLink) {
        setCacheText(core::Strings::localized("Caching update"));
    } else if (n.name == kAudioCacheUpdatedLink) {
        if (value.size() < 3 || !value[2].is_string()) return;
        willPlayingAudio_->url = value[2].get<std::string>();
        prepareToPlay();
    }
}

void AudioPlayerController::setCacheText(std::string text) {
    cacheText_ = std::move(text);
    if (screen_) screen_->showCacheText(cacheText_);
}

// Broadcast, lock screen, lyrics ------------------------------------------------------------

void AudioPlayerController::updateStatusWithAudio(const std::shared_ptr<TamorAudio>& track) {
    if (!track || core::UserDefaults::standard()->integerForKey("statusAudio") == 0) return;
    auto request = std::make_shared<execute_req>();
    request->code = enableBroadcastScript(*track);
    sendRequest(request);
}

void AudioPlayerController::statusButtonClick() {
    auto defaults = core::UserDefaults::standard();
    if (defaults->integerForKey("statusAudio") != 0) {
        defaults->setInteger("statusAudio", 0);
        if (playingAudio_) {
            auto request = std::make_shared<execute_req>();
            request->code = kDisableBroadcast;
            sendRequest(request);
        }
    } else {
        defaults->setInteger("statusAudio", 1);
        updateStatusWithAudio(playingAudio_);
    }
    if (screen_) screen_->updateButtons();
    defaults->synchronize();
}

void AudioPlayerController::updateInfoCenter() {
    auto& center = media::NowPlayingCenter::defaultCenter();
    if (!willPlayingAudio_) {
        center.setNowPlayingInfo(std::nullopt);
        publishPlaybackState();
        return;
    }
    media::NowPlayingInfo info;
    info.artist = willPlayingAudio_->artist.toString();
    info.title = willPlayingAudio_->title.toString();
    if (!currentLyrics_.empty()) info.lyrics = currentLyrics_;
    info.hasArtwork = previewImage_.has_value();
    center.setNowPlayingInfo(info);
    publishPlaybackState();
}

void AudioPlayerController::publishPlaybackState() {
    using media::PlaybackState;
    const PlaybackState state = isPlaying() || (player_ && playing_) ? PlaybackState::Playing
                                : willPlayingAudio_                  ? PlaybackState::Paused
                                                                     : PlaybackState::Stopped;
    media::NowPlayingCenter::defaultCenter().setPlaybackState(state);
}

void AudioPlayerController::loadLyricsForId(const TamorValue& lyricsId) {
    if (lyricsRequest_) {
        lyricsRequest_->clearBlocks();
        lyricsRequest_ = nullptr;
    }
    if (lyricsId.empty()) return;
    std::int64_t id = lyricsId.toInt64();
    auto request = std::make_shared<audio_getLyrics_req>();
    request->lyrics_id = id;
    std::weak_ptr<AudioPlayerController> weak = std::dynamic_pointer_cast<AudioPlayerController>(shared_from_this());
    request->setDidFinishBlock([weak, id](const std::shared_ptr<TamorRequest>& r) {
        auto self = weak.lock();
        if (!self || !self->willPlayingAudio_ || self->willPlayingAudio_->lyrics_id.toInt64() != id) return;
        self->lyricsRequest_ = nullptr;
        auto res = r->responseAs<audio_getLyrics_res>();
        std::string text = res && res->isSuccess() ? res->text.toString() : std::string();
        if (!text.empty()) {
            self->currentLyrics_ = "\n" + text + "\n";
            if (self->screen_) self->screen_->showLyrics(self->currentLyrics_);
            self->updateInfoCenter();
        } else if (self->screen_) {
            self->screen_->showLyrics("");
        }
    });
    request->setDidFailedBlock([weak, id](const std::shared_ptr<TamorRequest>&, const core::Error&) {
        auto self = weak.lock();
        if (self && self->willPlayingAudio_ && self->willPlayingAudio_->lyrics_id.toInt64() == id)
            self->lyricsRequest_ = nullptr;
    });
    lyricsRequest_ = request;
    sendRequest(request);
}
