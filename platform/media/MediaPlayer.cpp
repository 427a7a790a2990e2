#include "platform/media/MediaPlayer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/media/OutputVolume.h"

namespace media {

// What the decoding thread shares with the player.
struct MediaPlayer::Shared {
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::mutex mutex;
    std::condition_variable wake;
    bool playing = false;            // guarded by mutex
    std::atomic<double> position{0};  // the clock's position, for skipping after a seek
};

namespace {

constexpr double kDefaultTick = 0.1;
// Sound handed to the device in pieces of about this length.
constexpr double kSinkChunkSeconds = 0.5;
// How often the decoding thread reports progress, in seconds of sound.
constexpr double kBufferReportSeconds = 1.0;

using Weak = std::weak_ptr<MediaPlayer>;

template <class F>
void onMain(const Weak& weak, F fn) {
    core::DispatchQueue::main().async([weak, fn = std::move(fn)]() mutable {
        if (auto player = weak.lock()) fn(*player);
    });
}

}  // namespace

std::shared_ptr<AudioSink> MediaPlayer::defaultSink() {
    static std::shared_ptr<AudioSink> sink = openDeviceAudioSink();
    return sink;
}

std::shared_ptr<MediaPlayer> MediaPlayer::playerWithURL(const std::string& url, std::shared_ptr<AudioSink> sink) {
    std::shared_ptr<MediaPlayer> player(new MediaPlayer(std::make_shared<PlayerItem>(url)));
    player->start(std::move(sink));
    return player;
}

MediaPlayer::MediaPlayer(std::shared_ptr<PlayerItem> item) : item_(std::move(item)), shared_(std::make_shared<Shared>()) {
    clockMark_ = core::RunLoop::main().now();
}

MediaPlayer::~MediaPlayer() {
    shared_->cancel->store(true);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->playing = false;
    }
    shared_->wake.notify_all();
    if (decoding_.joinable()) decoding_.join();
}

void MediaPlayer::start(std::shared_ptr<AudioSink> sink) {
    Weak weak = std::dynamic_pointer_cast<MediaPlayer>(shared_from_this());
    decoding_ = std::thread([url = item_->url(), shared = shared_, sink = std::move(sink), weak] {
        StreamDecoder decoder(url, shared->cancel);
        core::Error error;
        auto info = decoder.open(error);
        if (!info) {
            if (!shared->cancel->load()) onMain(weak, [error](MediaPlayer& p) { p.itemFailed(error); });
            return;
        }
        onMain(weak, [info = *info](MediaPlayer& p) { p.itemOpened(info); });
        PcmSound piece;
        PcmSound chunk;
        double decoded = 0;
        double reported = 0;
        double chunkStart = 0;
        auto flush = [&] {
            if (!sink || chunk.samples.empty()) return;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->playing || shared->cancel->load(); });
            }
            // Sound before the clock's position was skipped by a seek.
            if (!shared->cancel->load() && chunkStart + chunk.duration() >= shared->position.load()) {
                OutputVolume::apply(chunk.samples.data(), chunk.samples.size());
                sink->play(chunk);
            }
            chunk.samples.clear();
        };
        for (;;) {
            if (shared->cancel->load()) return;
            bool failed = false;
            if (!decoder.decodeNext(piece, error, failed)) {
                if (failed) {
                    if (!shared->cancel->load()) onMain(weak, [error](MediaPlayer& p) { p.itemFailed(error); });
                    return;
                }
                onMain(weak, [decoded](MediaPlayer& p) { p.itemBuffered(decoded, true); });
                flush();
                return;
            }
            if (sink) {
                if (chunk.samples.empty()) {
                    chunk.sampleRate = piece.sampleRate;
                    chunk.channels = piece.channels;
                    chunkStart = decoded;
                }
                if (piece.sampleRate == chunk.sampleRate && piece.channels == chunk.channels)
                    chunk.samples.insert(chunk.samples.end(), piece.samples.begin(), piece.samples.end());
            }
            decoded += piece.duration();
            if (decoded - reported >= kBufferReportSeconds) {
                reported = decoded;
                onMain(weak, [decoded](MediaPlayer& p) { p.itemBuffered(decoded, false); });
            }
            if (chunk.duration() >= kSinkChunkSeconds) flush();
        }
    });
}

void MediaPlayer::itemOpened(const StreamInfo& info) {
    advanceClock();
    item_->status_ = PlayerItemStatus::ReadyToPlay;
    if (info.duration > 0) item_->duration_ = info.duration;
    item_->artwork_ = info.artwork;
    clockMark_ = core::RunLoop::main().now();  // opening took no playing time
    auto self = shared_from_this();
    notifyStatus();
    if (rate_ > 0) tick();
}

void MediaPlayer::itemBuffered(double seconds, bool complete) {
    advanceClock();
    item_->buffered_ = seconds;
    if (!complete) return;
    item_->complete_ = true;
    if (seconds <= 0) {
        itemFailed(core::Error(core::kUrlErrorDomain,
                               item_->isFileURL() ? kMediaErrorCannotDecode : core::UrlError::Unknown,
                               "The media holds no sound: " + StreamDecoder::describeLocation(item_->url())));
        return;
    }
    item_->duration_ = seconds;  // exact now, where the container only estimated it
    advanceClock();
}

void MediaPlayer::itemFailed(const core::Error& error) {
    item_->status_ = PlayerItemStatus::Failed;
    item_->error_ = error;
    auto self = shared_from_this();
    setRate(0);
    notifyStatus();
}

void MediaPlayer::notifyStatus() {
    // A copy: the observer may replace itself (or drop this player) while it runs.
    auto observer = statusObserver_;
    if (observer) observer(*item_);
}

void MediaPlayer::advanceClock() {
    double now = core::RunLoop::main().now();
    double elapsed = std::max(0.0, now - clockMark_);
    clockMark_ = now;
    if (rate_ <= 0 || ended_ || item_->status_ != PlayerItemStatus::ReadyToPlay) return;
    double limit = item_->complete_ ? item_->duration_ : item_->buffered_;
    position_ = std::min(position_ + elapsed * rate_, std::max(limit, position_));
    shared_->position.store(position_);
    if (item_->complete_ && position_ >= item_->duration_) {
        position_ = item_->duration_;
        ended_ = true;
        setRate(0);
        core::DispatchQueue::main().async([item = item_] {
            core::NotificationCenter::defaultCenter().post(kPlayerItemDidPlayToEndTimeNotification, item);
        });
    }
}

double MediaPlayer::currentTime() {
    advanceClock();
    return position_;
}

void MediaPlayer::setRate(float rate) {
    advanceClock();
    rate = std::max(0.0f, rate);
    if (rate == rate_) return;
    rate_ = rate;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->playing = rate_ > 0;
    }
    shared_->wake.notify_all();
    updateTimer();
    tick();  // observers also hear of every start and stop
}

void MediaPlayer::seekToTime(double seconds) {
    advanceClock();
    seconds = std::max(0.0, seconds);
    if (!std::isnan(item_->duration_)) seconds = std::min(seconds, item_->duration_);
    position_ = seconds;
    shared_->position.store(position_);
    ended_ = false;
    tick();
}

MediaPlayer::ObserverId MediaPlayer::addPeriodicTimeObserverForInterval(double interval, std::function<void(double)> block) {
    ObserverId id = nextObserver_++;
    observers_[id] = Observer{interval > 0 ? interval : kDefaultTick, std::move(block)};
    updateTimer();
    return id;
}

void MediaPlayer::removeTimeObserver(ObserverId id) {
    observers_.erase(id);
    updateTimer();
}

void MediaPlayer::updateTimer() {
    double interval = kDefaultTick;
    for (const auto& [id, o] : observers_) interval = std::min(interval, o.interval);
    bool wanted = rate_ > 0;
    if (!wanted) {
        timer_.reset();
        return;
    }
    if (timer_ && timerInterval_ == interval) return;
    timerInterval_ = interval;
    Weak weak = std::dynamic_pointer_cast<MediaPlayer>(shared_from_this());
    timer_ = core::Timer::scheduled(interval, true, [weak] {
        if (auto p = weak.lock()) p->tick();
    });
}

void MediaPlayer::tick() {
    // Until the media has opened there is no time to report.
    if (item_->status_ != PlayerItemStatus::ReadyToPlay) return;
    auto self = shared_from_this();  // an observer may drop the last other reference
    double time = currentTime();
    std::vector<std::function<void(double)>> blocks;
    for (const auto& [id, o] : observers_) blocks.push_back(o.block);
    for (auto& block : blocks) block(time);
}

}  // namespace media
