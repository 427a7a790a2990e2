#pragma once
// The streaming media player: one item per player, opened from an http:// or file:// URL and
// decoded with FFmpeg on a thread of its own into an audio sink (the sound device, or nothing
// on a machine without one). Time, duration, rate and the end of the item are real even when
// silent: the position follows the main run loop's clock (manual in tests) while playing, and
// never runs ahead of what has been decoded. Main thread only, except where noted.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Object.h"
#include "platform/core/Timer.h"
#include "platform/media/AudioSink.h"
#include "platform/media/StreamDecoder.h"

namespace media {

// Posted on the main thread when an item played to its end; object the item.
inline constexpr const char* kPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

enum class PlayerItemStatus { Unknown, ReadyToPlay, Failed };

class PlayerItem : public core::Object {
public:
    explicit PlayerItem(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    bool isFileURL() const { return StreamDecoder::isFileURL(url_); }
    PlayerItemStatus status() const { return status_; }
    // Set when the status is Failed.
    const std::optional<core::Error>& error() const { return error_; }
    // Seconds; NaN until the media has opened.
    double duration() const { return duration_; }
    // Seconds of sound decoded so far, and whether that is all there is.
    double bufferedDuration() const { return buffered_; }
    bool isFullyBuffered() const { return complete_; }
    // Pictures from the media's tags (cover art), once the media has opened.
    const std::vector<MetadataArtwork>& artwork() const { return artwork_; }

private:
    friend class MediaPlayer;
    std::string url_;
    PlayerItemStatus status_ = PlayerItemStatus::Unknown;
    std::optional<core::Error> error_;
    double duration_ = NAN;
    double buffered_ = 0;
    bool complete_ = false;
    std::vector<MetadataArtwork> artwork_;
};

class MediaPlayer : public core::Object {
public:
    using ObserverId = std::uint64_t;

    // Starts opening the URL at once. sink nullptr: silent.
    static std::shared_ptr<MediaPlayer> playerWithURL(const std::string& url,
                                                      std::shared_ptr<AudioSink> sink = defaultSink());
    // The sound device, opened once per process; nullptr on a machine without one.
    static std::shared_ptr<AudioSink> defaultSink();
    // Stops decoding and waits for the decoding thread.
    ~MediaPlayer() override;

    const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }

    void play() { setRate(1); }
    void pause() { setRate(0); }
    void setRate(float rate);
    float rate() const { return rate_; }
    // Seconds from the item's start.
    double currentTime();
    // Moves to the time (kept within the item's duration once that is known).
    void seekToTime(double seconds);

    // Calls block with the current time every interval seconds while the player plays.
    ObserverId addPeriodicTimeObserverForInterval(double interval, std::function<void(double)> block);
    void removeTimeObserver(ObserverId id);
    // Called on the main thread after each change of the item's status; empty to stop.
    void setStatusObserver(std::function<void(PlayerItem&)> observer) { statusObserver_ = std::move(observer); }

    struct Shared;

private:
    explicit MediaPlayer(std::shared_ptr<PlayerItem> item);
    void start(std::shared_ptr<AudioSink> sink);
    void advanceClock();
    void tick();
    void updateTimer();
    void itemOpened(const StreamInfo& info);
    void itemBuffered(double seconds, bool complete);
    void itemFailed(const core::Error& error);
    void notifyStatus();

    struct Observer {
        double interval;
        std::function<void(double)> block;
    };

    std::shared_ptr<PlayerItem> item_;
    std::shared_ptr<Shared> shared_;
    std::thread decoding_;
    float rate_ = 0;
    double position_ = 0;
    double clockMark_ = 0;  // the run loop's time when position_ was last brought up to date
    bool ended_ = false;
    std::map<ObserverId, Observer> observers_;
    ObserverId nextObserver_ = 1;
    std::unique_ptr<core::Timer> timer_;
    double timerInterval_ = 0;
    std::function<void(PlayerItem&)> statusObserver_;
};

}  // namespace media
