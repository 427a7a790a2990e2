#pragma once
// The application's one audio player: the play queue with shuffle and repeat, one media
// player per prepared track, the choice between the caching relay, a cached file and the
// track's own URL, the progress tick and the notifications every audio row follows, remote
// control and the lock-screen information, lyrics, the broadcast of the playing track to the
// member's status, recovery from media errors and the cache status text. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "audio/AudioCachePlayer.h"
#include "audio/AudioPlayerScreen.h"
#include "SDK/model/TamorAudio.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Object.h"
#include "platform/gfx/Image.h"
#include "platform/media/MediaPlayer.h"

class AVPlayerCacheLayer;
class AudioCacheIndex;
class TamorRequest;

inline constexpr const char* kMediaInitialized = "mediaInitialized";
inline constexpr const char* kAudioDidStartPlaying = "audioDidStartPlaying";
inline constexpr const char* kAudioDidStopPlaying = "audioDidStopPlaying";
inline constexpr const char* kAudioProgressDidChanged = "audioProgressDidChanged";
inline constexpr const char* kAudioCacheUpdatingLink = "audioCacheUpdatingLink";
inline constexpr const char* kAudioCacheUpdatedLink = "audioCacheUpdatedLink";

class AudioPlayerController : public core::Object, public AudioCachePlayer {
public:
    struct Config {
        std::shared_ptr<AVPlayerCacheLayer> relay;  // nullptr: the process's relay
        std::filesystem::path indexFolder;          // where "AudioCache.db" lives; empty: Documents
        std::shared_ptr<media::AudioSink> sink;     // where sound goes
        bool deviceSink = true;                     // sink nullptr and this set: the sound device
        std::optional<std::uint32_t> shuffleSeed;   // fixed shuffles for tests
    };

    static std::shared_ptr<AudioPlayerController> sharedController();
    static std::shared_ptr<AudioPlayerController> create(Config config);
    ~AudioPlayerController() override;

    // The queue.
    void setAudioListAndSongNumber(const std::vector<std::shared_ptr<TamorAudio>>& list, int songNumber);
    bool hasList() const { return !audioList_.empty(); }
    const std::vector<std::shared_ptr<TamorAudio>>& audioList() const { return audioList_; }
    const std::vector<std::int32_t>& indexList() const { return indexList_; }
    int currentSongNumber() const { return currentSongNumber_; }
    // Takes the track at a list index out of the queue, keeping the play order of the others.
    // When it was the current track the one that followed it takes its place, playing only if
    // the player was playing: a paused player stays paused.
    void removeTrackAt(std::size_t listIndex);

    // Transport.
    void playButtonClick(const core::Object* sender);
    void nextButtonClick(const core::Object* sender = nullptr);
    void prevButtonClick(const core::Object* sender = nullptr);
    void seekToProgress(float fraction);
    void stopPlaying() override;
    void shuffleButtonClick();
    void repeatButtonClick();
    void statusButtonClick();

    bool isPlaying() const;
    bool isPlayingAudioWithOidAndAid(std::int64_t oid, std::int64_t aid) const override;
    const std::shared_ptr<TamorAudio>& playingAudio() const { return playingAudio_; }
    const std::shared_ptr<TamorAudio>& willPlayingAudio() const { return willPlayingAudio_; }
    double progress() const { return progress_; }
    void setProgress(double progress) { progress_ = progress; }
    bool playing() const { return playing_; }
    const std::shared_ptr<media::MediaPlayer>& player() const { return player_; }
    int port() const { return port_; }
    const std::string& cachePath() const { return cachePath_; }
    const std::string& cacheText() const { return cacheText_; }
    const std::string& currentLyrics() const { return currentLyrics_; }
    const std::optional<gfx::Image>& previewImage() const { return previewImage_; }

    // The cache index (the audio list's cache mode and the settings' cache deletion).
    void cleanCache();
    void loadAudioWithOffsetAndCount(std::int64_t offset, std::int64_t count);
    void deleteAudioFromCacheWithOidAndAid(std::int64_t oid, std::int64_t aid);
    void addAudioToCache(const TamorAudio& audio);

    // The player screen, or nullptr; not owned, and must clear itself before it goes.
    void setScreen(AudioPlayerScreen* screen) { screen_ = screen; }

    // The track's file is in the cache: it plays without the network.
    bool isCached(const TamorAudio& track) const { return cachedFileExists(track); }

    // The URL the current track would be prepared with now (diagnostics and tests).
    std::string urlForTrack(const TamorAudio& track) const;

private:
    explicit AudioPlayerController(Config config);
    void start();

    void buildShuffledIndexArray();
    void prepareToPlay();
    void tick(double time, const std::shared_ptr<TamorAudio>& track);
    void takeArtwork(const media::PlayerItem& item);
    void playerItemDidReachEnd(const core::Notification& n);
    void remoteControlEvent(const core::Notification& n);
    void playerItemStatusChanged(const std::shared_ptr<media::MediaPlayer>& player);
    void refreshLink(const std::shared_ptr<TamorAudio>& track);
    void cacheNotification(const core::Notification& n);
    void setCacheText(std::string text);
    void updateStatusWithAudio(const std::shared_ptr<TamorAudio>& track);
    void updateInfoCenter();
    // Tells the now-playing centre whether the track plays, waits paused or nothing is queued.
    void publishPlaybackState();
    void loadLyricsForId(const TamorValue& lyricsId);
    void dropPlayer();
    bool cachedFileExists(const TamorAudio& track) const;
    std::string cachedFilePath(const TamorAudio& track) const;
    void sendRequest(const std::shared_ptr<TamorRequest>& request);

    Config config_;
    std::shared_ptr<AVPlayerCacheLayer> relay_;
    std::unique_ptr<AudioCacheIndex> cacheDB_;
    AudioPlayerScreen* screen_ = nullptr;
    std::mt19937 random_;

    std::vector<std::shared_ptr<TamorAudio>> audioList_;
    std::vector<std::int32_t> indexList_;
    int currentSongNumber_ = 0;
    std::shared_ptr<media::MediaPlayer> player_;
    media::MediaPlayer::ObserverId observer_ = 0;
    std::shared_ptr<TamorAudio> willPlayingAudio_;
    std::shared_ptr<TamorAudio> playingAudio_;
    double progress_ = 0;
    bool playing_ = false;
    std::int64_t lastNum_ = 0;
    int port_ = -1;
    std::string cachePath_;
    std::string cacheText_;
    std::string currentLyrics_;
    std::shared_ptr<TamorRequest> lyricsRequest_;
    std::optional<gfx::Image> previewImage_;
    std::weak_ptr<TamorAudio> refreshedTrack_;  // the track whose link was refreshed last
    bool firstTick_ = false;
    bool artworkTaken_ = false;
    float lastRate_ = 0;
};
