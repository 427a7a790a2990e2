#include "audio/AudioPlayerController.h"

#include <cstring>
#include <cmath>
#include <mutex>

#include "audio/AVPlayerCacheLayer.h"
#include "audio/AudioCacheIndex.h"
#include "audio/AudioCacheNotifications.h"
#include "audio/AudioPlayOrder.h"
#include "SDK/api/TamorAPIController.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/NowPlaying.h"
#include "platform/media/Vibration.h"

namespace {

constexpr double kTickInterval = 0.1;

std::int64_t settingInt(const char* key) { return core::UserDefaults::standard()->integerForKey(key); }
bool settingBool(const char* key) { return core::UserDefaults::standard()->boolForKey(key); }

void postTrack(const char* name, const std::shared_ptr<TamorAudio>& track) {
    core::NotificationCenter::defaultCenter().post(name, track);
}

}  // namespace

std::shared_ptr<AudioPlayerController> AudioPlayerController::sharedController() {
    static std::shared_ptr<AudioPlayerController> shared = create(Config{});
    return shared;
}

std::shared_ptr<AudioPlayerController> AudioPlayerController::create(Config config) {
    std::shared_ptr<AudioPlayerController> controller(new AudioPlayerController(std::move(config)));
    controller->start();
    return controller;
}

AudioPlayerController::AudioPlayerController(Config config)
    : config_(std::move(config)), random_(config_.shuffleSeed ? *config_.shuffleSeed : std::random_device{}()) {}

AudioPlayerController::~AudioPlayerController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (lyricsRequest_) lyricsRequest_->clearBlocks();
    dropPlayer();
}

void AudioPlayerController::start() {
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(this, media::kPlayerItemDidPlayToEndTimeNotification,
                       [this](const core::Notification& n) { playerItemDidReachEnd(n); });
    center.addObserver(this, media::kMediaEventNotification, [this](const core::Notification& n) { remoteControlEvent(n); });
    for (const char* name : {kAudioCacheProgressChanged, kAudioCacheProgressEnd, kAudioCacheProgressError,
                             kAudioCacheUpdatedLink, kAudioCacheUpdatingLink})
        center.addObserver(this, name, [this](const core::Notification& n) { cacheNotification(n); });

    relay_ = config_.relay ? config_.relay : AVPlayerCacheLayer::Instance();
    port_ = relay_->startProxyLayer();
    if (port_ < 0) core::logWarning("the audio caching relay could not start; tracks play directly");
    cachePath_ = relay_->cachePath();
    std::filesystem::path indexFolder = config_.indexFolder.empty() ? std::filesystem::path(core::Paths::documents())
                                                                    : config_.indexFolder;
    if (!core::makeDirectories(indexFolder.string()))
        core::logError("cannot make the audio index folder: " + std::string(std::strerror(errno)));
    cacheDB_ = std::make_unique<AudioCacheIndex>(indexFolder, cachePath_, this);
    media::NowPlayingCenter::defaultCenter().beginReceivingRemoteControlEvents();
}

// The queue ---------------------------------------------------------------------------------

void AudioPlayerController::setAudioListAndSongNumber(const std::vector<std::shared_ptr<TamorAudio>>& list,
                                                      int songNumber) {
    if (list.empty()) {
        if (screen_) screen_->setQueueControlsEnabled(false);
        dropPlayer();
        currentSongNumber_ = 0;
        willPlayingAudio_ = nullptr;
        playingAudio_ = nullptr;
        progress_ = 0;
        return;
    }
    if (screen_) screen_->setQueueControlsEnabled(true);
    progress_ = 0;
    indexList_ = straightPlayOrder(static_cast<int>(list.size()));
    core::NotificationCenter::defaultCenter().post(kMediaInitialized);
    audioList_ = list;
    // A position outside the list would index nothing: start at the first track instead.
    currentSongNumber_ = songNumber >= 0 && songNumber < static_cast<int>(list.size()) ? songNumber : 0;
    playing_ = true;
    buildShuffledIndexArray();
    prepareToPlay();
}

void AudioPlayerController::removeTrackAt(std::size_t listIndex) {
    if (listIndex >= audioList_.size()) return;
    if (audioList_.size() == 1) {
        stopPlaying();
        audioList_.clear();
        indexList_.clear();
        setAudioListAndSongNumber({}, 0);
        return;
    }
    const auto removed = static_cast<std::int32_t>(listIndex);
    const bool wasCurrent = currentSongNumber_ >= 0 && currentSongNumber_ < static_cast<int>(indexList_.size()) &&
                            indexList_[static_cast<std::size_t>(currentSongNumber_)] == removed;
    std::vector<std::int32_t> order;
    int current = 0;
    for (std::size_t k = 0; k < indexList_.size(); ++k) {
        if (static_cast<int>(k) == currentSongNumber_) current = static_cast<int>(order.size());
        if (indexList_[k] == removed) continue;
        order.push_back(indexList_[k] > removed ? indexList_[k] - 1 : indexList_[k]);
    }
    audioList_.erase(audioList_.begin() + static_cast<std::ptrdiff_t>(listIndex));
    indexList_ = std::move(order);
    // The track that followed the removed one now stands at its place; past the end, the first.
    currentSongNumber_ = current < static_cast<int>(indexList_.size()) ? current : 0;
    if (!wasCurrent) {
        if (screen_) {
            screen_->updateCurrentSongLabels();
            screen_->updateButtons();
        }
        return;
    }
    // A paused player (playing_ cleared by the pause) or a stopped one prepares the next track
    // without starting it.
    if (!player_) playing_ = false;
    prepareToPlay();
}

void AudioPlayerController::buildShuffledIndexArray() {
    int n = static_cast<int>(audioList_.size());
    if (settingBool("shuffle")) {
        indexList_ = shuffledPlayOrder(n, currentSongNumber_, random_);
        currentSongNumber_ = 0;
    } else {
        if (currentSongNumber_ >= 0 && currentSongNumber_ < static_cast<int>(indexList_.size()))
            currentSongNumber_ = indexList_[static_cast<std::size_t>(currentSongNumber_)];
        indexList_ = straightPlayOrder(n);
    }
}

// Preparing and playing ---------------------------------------------------------------------

std::string AudioPlayerController::cachedFilePath(const TamorAudio& track) const {
    return (std::filesystem::path(cachePath_) /
            (std::to_string(track.owner_id.toInt64()) + "_" + std::to_string(track.aid.toInt64()) + ".mp3"))
        .string();
}

bool AudioPlayerController::cachedFileExists(const TamorAudio& track) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(cachedFilePath(track), ec);
}

std::string AudioPlayerController::urlForTrack(const TamorAudio& track) const {
    if (cachedFileExists(track)) return "file://" + cachedFilePath(track);
    std::string url = track.url.toString();
    // The relay speaks plain HTTP only; any other link goes to the media player as it is.
    bool direct = settingBool("CacheAudio") || (track.from_attach && !settingBool("CacheFromPosts")) ||
                  track.ignoreCache || url.rfind("http://", 0) != 0;
    if (direct) return url;
    return relay_->loopbackURL(url, std::to_string(track.aid.toInt64()), std::to_string(track.owner_id.toInt64()),
                               lastNum_);
}

void AudioPlayerController::prepareToPlay() {
    if (audioList_.empty() || indexList_.empty()) return;
    if (playingAudio_) {
        postTrack(kAudioDidStopPlaying, playingAudio_);
        playingAudio_ = nullptr;
    }
    if (screen_) screen_->setPositionSliderValue(0);
    media::AudioSession::setCategory("playback");

    if (currentSongNumber_ < 0 || currentSongNumber_ >= static_cast<int>(indexList_.size())) currentSongNumber_ = 0;
    auto track = audioList_[static_cast<std::size_t>(indexList_[static_cast<std::size_t>(currentSongNumber_)])];
    auto previous = willPlayingAudio_;
    willPlayingAudio_ = track;
    firstTick_ = false;
    artworkTaken_ = false;
    dropPlayer();

    std::string url = urlForTrack(*track);
    lastNum_ += 1;
    bool cached = cachedFileExists(*track);
    if (cached) relay_->clearConnections();
    setCacheText(cached ? core::Strings::localized("Cached") : std::string());

    if (track != previous) {
        currentLyrics_.clear();
        if (screen_) screen_->showLyrics("");
        loadLyricsForId(track->lyrics_id);
        previewImage_.reset();
        if (screen_) screen_->showCover(nullptr);
        updateInfoCenter();
        if (screen_) screen_->showTrack(*track, track->owner_id.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id));
        updateStatusWithAudio(track);
    }

    if (screen_) screen_->updateVolumeViewSize();
    auto sink = config_.sink ? config_.sink : (config_.deviceSink ? media::MediaPlayer::defaultSink() : nullptr);
    player_ = media::MediaPlayer::playerWithURL(url, sink);
    std::weak_ptr<AudioPlayerController> weakSelf = std::dynamic_pointer_cast<AudioPlayerController>(shared_from_this());
    std::weak_ptr<media::MediaPlayer> weakPlayer = player_;
    observer_ = player_->addPeriodicTimeObserverForInterval(kTickInterval, [weakSelf, weakPlayer, track](double time) {
        core::DispatchQueue::main().async([weakSelf, weakPlayer, track, time] {
            auto self = weakSelf.lock();
            // A tick of a player that has since been replaced belongs to another preparation.
            if (self && self->player_ && self->player_ == weakPlayer.lock()) self->tick(time, track);
        });
    });
    if (playing_) player_->play();
    player_->setStatusObserver([weakSelf, weakPlayer](media::PlayerItem&) {
        auto self = weakSelf.lock();
        auto player = weakPlayer.lock();
        if (self && player && self->player_ == player) self->playerItemStatusChanged(player);
    });
    if (screen_) {
        screen_->updateCurrentSongLabels();
        screen_->updateButtons();
    }
}

void AudioPlayerController::dropPlayer() {
    if (!player_) return;
    player_->setStatusObserver(nullptr);
    player_->removeTimeObserver(observer_);
    observer_ = 0;
    player_->pause();
    player_.reset();
}

void AudioPlayerController::tick(double time, const std::shared_ptr<TamorAudio>& track) {
    const auto& item = player_->currentItem();
    if (!screen_ || !screen_->isPositionSliderDragging()) {
        double duration = track->duration.toDouble();
        if (duration == 0) {
            duration = item->duration();
            if (std::isfinite(duration) && duration > 0) track->duration = duration;
        }
        if (!artworkTaken_) takeArtwork(*item);
        double p = time / duration;
        if (std::isfinite(p)) {
            if (playingAudio_) progress_ = p;
            if (!firstTick_) {
                firstTick_ = true;
                playingAudio_ = track;
                postTrack(kAudioDidStartPlaying, playingAudio_);
            }
            postTrack(kAudioProgressDidChanged, playingAudio_);
            if (screen_) screen_->setPositionSliderValue(static_cast<float>(p));
        }
    }
    if (screen_) screen_->updateCurrentSongLabels();
    float rate = player_ ? player_->rate() : 0;
    if (rate != lastRate_) {
        if (screen_) screen_->updateButtons();
        if (rate == 0) postTrack(kAudioDidStopPlaying, playingAudio_);
        lastRate_ = rate;
        publishPlaybackState();
    }
}

void AudioPlayerController::takeArtwork(const media::PlayerItem& item) {
    if (item.status() != media::PlayerItemStatus::ReadyToPlay) return;
    artworkTaken_ = true;
    for (const auto& art : item.artwork()) {
        std::size_t limit = art.keySpace == "org.id3" ? 1000000 : art.keySpace == "com.apple.itunes" ? 999999 : 0;
        if (art.data.size() > limit) continue;
        if (auto image = gfx::Image::decode(art.data)) {
            previewImage_ = *image;
            if (screen_) screen_->showCover(&*previewImage_);
            updateInfoCenter();
            return;
        }
    }
}

void AudioPlayerController::playerItemDidReachEnd(const core::Notification& n) {
    auto item = n.objectAs<media::PlayerItem>();
    if (!item || !player_ || item != player_->currentItem() || item->error()) return;
    postTrack(kAudioDidStopPlaying, playingAudio_);
    auto repeat = settingInt("repeat");
    if (repeat == 2) {
        currentSongNumber_ -= 1;
        nextButtonClick();
    } else if (repeat == 1) {
        nextButtonClick();
    } else if (currentSongNumber_ >= static_cast<int>(indexList_.size()) - 1) {
        stopPlaying();
    } else {
        nextButtonClick();
    }
}

void AudioPlayerController::nextButtonClick(const core::Object*) {
    if (audioList_.empty()) return;
    int n = static_cast<int>(indexList_.size());
    currentSongNumber_ = currentSongNumber_ + 1 >= n ? 0 : currentSongNumber_ + 1;
    prepareToPlay();
}

void AudioPlayerController::prevButtonClick(const core::Object*) {
    if (audioList_.empty()) return;
    int n = static_cast<int>(indexList_.size());
    currentSongNumber_ = currentSongNumber_ <= 0 ? n - 1 : currentSongNumber_ - 1;
    prepareToPlay();
}

void AudioPlayerController::playButtonClick(const core::Object* sender) {
    if (sender && player_ && !indexList_.empty())
        postTrack(kAudioDidStartPlaying,
                  audioList_[static_cast<std::size_t>(indexList_[static_cast<std::size_t>(currentSongNumber_)])]);
    if (player_) {
        if (player_->rate() == 0) {
            playing_ = true;
            player_->play();
            updateStatusWithAudio(willPlayingAudio_);
        } else {
            playing_ = false;
            player_->pause();
        }
    } else {
        prepareToPlay();
    }
    publishPlaybackState();
    if (screen_) screen_->updateButtons();
}

void AudioPlayerController::seekToProgress(float fraction) {
    if (audioList_.empty() || !player_) return;
    double duration =
        audioList_[static_cast<std::size_t>(indexList_[static_cast<std::size_t>(currentSongNumber_)])]->duration.toDouble();
    if (duration == 0) duration = player_->currentItem()->duration();
    double seconds = std::trunc(fraction * duration);
    if (std::isfinite(seconds)) player_->seekToTime(seconds);
}

void AudioPlayerController::stopPlaying() {
    dropPlayer();
    playingAudio_ = nullptr;
    willPlayingAudio_ = nullptr;
    relay_->clearConnections();
    setCacheText("");
    if (screen_) screen_->updateButtons();
    publishPlaybackState();
}

bool AudioPlayerController::isPlaying() const { return player_ && player_->rate() != 0; }

bool AudioPlayerController::isPlayingAudioWithOidAndAid(std::int64_t oid, std::int64_t aid) const {
    return playingAudio_ && playingAudio_->owner_id.toInt64() == oid && playingAudio_->aid.toInt64() == aid;
}

// Remote control and settings ---------------------------------------------------------------

void AudioPlayerController::remoteControlEvent(const core::Notification& n) {
    auto event = n.objectAs<media::RemoteControlEvent>();
    if (!event || event->type != media::RemoteControlEvent::RemoteControl) return;
    switch (event->subtype) {
    case media::RemoteControlEvent::Play:
    case media::RemoteControlEvent::Pause:
    case media::RemoteControlEvent::TogglePlayPause: playButtonClick(nullptr); break;
    case media::RemoteControlEvent::NextTrack: nextButtonClick(); break;
    case media::RemoteControlEvent::PreviousTrack: prevButtonClick(); break;
    default: break;
    }
}

void AudioPlayerController::shuffleButtonClick() {
    auto defaults = core::UserDefaults::standard();
    defaults->setBool("shuffle", !defaults->boolForKey("shuffle"));
    defaults->synchronize();
    if (!audioList_.empty()) buildShuffledIndexArray();
    if (screen_) {
        screen_->updateButtons();
        screen_->updateCurrentSongLabels();
    }
}

void AudioPlayerController::repeatButtonClick() {
    auto defaults = core::UserDefaults::standard();
    auto repeat = defaults->integerForKey("repeat");
    defaults->setInteger("repeat", repeat == 0 ? 1 : repeat == 2 ? 0 : 2);
    defaults->synchronize();
    if (screen_) screen_->updateButtons();
}

// The cache index ---------------------------------------------------------------------------

void AudioPlayerController::cleanCache() { cacheDB_->cleanCache(); }

void AudioPlayerController::loadAudioWithOffsetAndCount(std::int64_t offset, std::int64_t count) {
    cacheDB_->loadAudioWithOffsetAndCount(offset, count);
}

void AudioPlayerController::deleteAudioFromCacheWithOidAndAid(std::int64_t oid, std::int64_t aid) {
    cacheDB_->deleteAudioFromCacheWithOidAndAid(oid, aid);
}

void AudioPlayerController::addAudioToCache(const TamorAudio& audio) { cacheDB_->addAudioToCache(audio); }
