#include "platform/media/MoviePlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "platform/core/DispatchQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"

#include <cairo.h>

namespace media {

namespace {

// Pictures decoded ahead of the one on show; enough to ride out a slow picture.
constexpr std::size_t kPicturesAhead = 8;
// Sound handed to the device in pieces of about this length.
constexpr double kSoundPieceSeconds = 0.25;
// Half a picture: what "at or after the time" allows for timestamps rounded by the container.
constexpr double kTimeSlack = 0.001;

}  // namespace

// What the decoding and sound threads share with the player.
struct MoviePlayer::Shared {
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::mutex mutex;
    std::condition_variable wake;
    // Guarded by mutex.
    std::deque<MoviePicture> pictures;
    std::deque<std::pair<double, PcmSound>> sounds;
    std::optional<double> seekTo;  // asked by the player, taken by the decoding thread
    double seekFloor = 0;          // pictures and sound before this time are dropped
    std::uint64_t generation = 0;  // bumped by each seek: older output is dropped
    bool playing = false;
    int outWidth = 0, outHeight = 0;
};

using WeakMoviePlayer = std::weak_ptr<MoviePlayer>;

template <class F>
void onMainWithMovie(const WeakMoviePlayer& weak, F fn) {
    core::DispatchQueue::main().async([weak, fn = std::move(fn)]() mutable {
        if (auto player = weak.lock()) fn(*player);
    });
}

// --- View

MovieView::MovieView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::black());
    done_ = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    done_->setTitleForState("Done", ui::ControlStateNormal);
    done_->setFrame({10, 10, 64, 30});
    done_->setHidden(true);
    done_->addTargetActionForControlEvents(
        [this](ui::Control&, ui::ControlEvents) {
            if (auto p = player_.lock()) p->exitPlayer();
        },
        ui::ControlEventTouchUpInside);
}

void MovieView::layoutSubviews() {
    done_->setFrame({10, 10, 64, 30});
}

void MovieView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    auto p = player_.lock();
    if (!p || p->controlStyle() != MovieControlStyle::Fullscreen) return ui::View::touchesEnded(touches, event);
    if (p->playbackState() == MoviePlaybackState::Playing) p->pause();
    else p->play();
}

void MovieView::drawRect(gfx::Context& context, const ui::Rect& rect) {
    ui::View::drawRect(context, rect);
    auto p = player_.lock();
    if (!p) return;
    if (const auto& colour = p->background_->backgroundColor(); colour && colour->a > 0) {
        context.setFillColor(*colour);
        context.fillRect(bounds());
    }
    if (p->shown_.isNull()) return;
    const ui::Size box = bounds().size;
    const ui::Size pic = p->shown_.size();
    if (pic.width <= 0 || pic.height <= 0) return;
    ui::Rect at{0, 0, box.width, box.height};
    const double sx = box.width / pic.width, sy = box.height / pic.height;
    switch (p->scalingMode()) {
    case MovieScalingMode::None: at = {(box.width - pic.width) / 2, (box.height - pic.height) / 2, pic.width, pic.height}; break;
    case MovieScalingMode::AspectFit:
    case MovieScalingMode::AspectFill: {
        const double s = p->scalingMode() == MovieScalingMode::AspectFit ? std::min(sx, sy) : std::max(sx, sy);
        at = {(box.width - pic.width * s) / 2, (box.height - pic.height * s) / 2, pic.width * s, pic.height * s};
        break;
    }
    case MovieScalingMode::Fill: break;
    }
    context.saveState();
    context.clipToRect({0, 0, box.width, box.height});
    drawMoviePicture(context, p->shown_, at);
    context.restoreState();
}

void drawMoviePicture(gfx::Context& context, const gfx::Image& picture, const ui::Rect& at) {
    if (picture.isNull() || at.isEmpty()) return;
    // Straight from the picture's pixels: no edge padding to work out, and at the picture's own
    // size (the usual case, as the decoder makes them at the view's size) no filtering at all.
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_translate(cr, at.x(), at.y());
    cairo_scale(cr, at.width() / picture.pixelWidth(), at.height() / picture.pixelHeight());
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    const bool exact = picture.pixelWidth() == static_cast<int>(at.width()) && picture.pixelHeight() == static_cast<int>(at.height());
    cairo_pattern_set_filter(cairo_get_source(cr), exact ? CAIRO_FILTER_FAST : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, context.alpha());
    cairo_restore(cr);
}

// --- Player

std::shared_ptr<AudioSink> MoviePlayer::defaultSink() {
    static std::shared_ptr<AudioSink> sink = openDeviceAudioSink();
    return sink;
}

std::shared_ptr<MoviePlayer> MoviePlayer::initWithContentURL(const std::string& url, std::shared_ptr<AudioSink> sink) {
    std::shared_ptr<MoviePlayer> player(new MoviePlayer(url, std::move(sink)));
    player->view_->player_ = player;
    return player;
}

MoviePlayer::MoviePlayer(std::string url, std::shared_ptr<AudioSink> sink)
    : url_(std::move(url)), sink_(std::move(sink)) {
    view_ = std::make_shared<MovieView>(ui::Rect{0, 0, 320, 240});
    // Not a subview: the view paints its colour under the picture.
    background_ = std::make_shared<ui::View>(view_->bounds());
    background_->setBackgroundColor(gfx::Color::black());
    view_->addSubview(view_->done_);
}

MoviePlayer::~MoviePlayer() { close(); }

void MoviePlayer::close() {
    if (shared_) {
        {
            std::lock_guard lock(shared_->mutex);  // so that no waiting thread misses it
            shared_->cancel->store(true);
        }
        shared_->wake.notify_all();
    }
    if (decoding_.joinable()) decoding_.join();
    if (sounding_.joinable()) sounding_.join();
    shared_.reset();
    timer_.reset();
    info_.reset();
    decodedAll_ = false;
}

void MoviePlayer::setContentURL(const std::string& url) {
    if (url == url_) return;
    close();
    url_ = url;
    position_ = 0;
    state_ = MoviePlaybackState::Stopped;
    finished_ = false;
    error_.reset();
    shown_ = gfx::Image();
    shownTime_.reset();
    view_->setNeedsDisplay();
}

void MoviePlayer::setScalingMode(MovieScalingMode mode) {
    scalingMode_ = mode;
    view_->setNeedsDisplay();
}

void MoviePlayer::setControlStyle(MovieControlStyle style) {
    controlStyle_ = style;
    view_->done_->setHidden(style != MovieControlStyle::Fullscreen);
}

ui::Size MoviePlayer::naturalSize() const {
    return info_ ? ui::Size{static_cast<double>(info_->width), static_cast<double>(info_->height)} : ui::Size{0, 0};
}

void MoviePlayer::prepareToPlay() {
    if (!shared_) open();
}

void MoviePlayer::open() {
    shared_ = std::make_shared<Shared>();
    finished_ = false;
    wantsPicture_ = true;
    lastPictureTime_ = -1;
    clockMark_ = core::RunLoop::main().now();
    WeakMoviePlayer weak = std::static_pointer_cast<MoviePlayer>(shared_from_this());
    const double startAt = position_;
    decoding_ = std::thread([url = url_, shared = shared_, weak, startAt, keepSound = sink_ != nullptr] {
        MovieDecoder decoder(url, shared->cancel);
        core::Error error;
        auto info = decoder.open(error);
        if (!info) {
            if (!shared->cancel->load()) onMainWithMovie(weak, [error](MoviePlayer& p) { p.failed(error); });
            return;
        }
        onMainWithMovie(weak, [info = *info](MoviePlayer& p) { p.opened(info); });
        if (startAt > 0) {
            std::lock_guard lock(shared->mutex);
            if (!shared->seekTo) shared->seekTo = startAt;
        }
        MoviePicture picture;
        PcmSound sound;
        double soundTime = 0;
        int width = 0, height = 0;
        for (;;) {
            std::uint64_t generation;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] {
                    return shared->cancel->load() || shared->seekTo || shared->pictures.size() < kPicturesAhead;
                });
                if (shared->cancel->load()) return;
                if (shared->seekTo) {
                    const double to = *shared->seekTo;
                    shared->seekTo.reset();
                    shared->seekFloor = to;
                    shared->pictures.clear();
                    shared->sounds.clear();
                    lock.unlock();
                    decoder.seek(to);
                    soundTime = 0;
                    lock.lock();
                }
                if (shared->outWidth != width || shared->outHeight != height) {
                    width = shared->outWidth;
                    height = shared->outHeight;
                    decoder.setOutputSize(width, height);
                }
                generation = shared->generation;
            }
            auto result = decoder.next(picture, sound, error);
            if (result == MovieDecoder::Result::Failed) {
                if (!shared->cancel->load()) onMainWithMovie(weak, [error](MoviePlayer& p) { p.failed(error); });
                return;
            }
            std::unique_lock lock(shared->mutex);
            if (generation != shared->generation) continue;  // a seek came in meanwhile
            if (result == MovieDecoder::Result::End) {
                lock.unlock();
                onMainWithMovie(weak, [generation](MoviePlayer& p) {
                    if (p.shared_ && p.shared_->generation == generation) p.decodingEnded();
                });
                // Wait for a seek (which decodes again) or the end of the player.
                lock.lock();
                shared->wake.wait(lock, [&] { return shared->cancel->load() || shared->seekTo.has_value(); });
                if (shared->cancel->load()) return;
                continue;
            }
            if (result == MovieDecoder::Result::Picture) {
                if (picture.time + kTimeSlack < shared->seekFloor) continue;
                const bool first = shared->pictures.empty();
                shared->pictures.push_back(std::move(picture));
                lock.unlock();
                if (first) onMainWithMovie(weak, [](MoviePlayer& p) { p.present(); });
                continue;
            }
            if (!keepSound) continue;
            // Sound: timed by the samples since the last seek, from the floor.
            const double at = shared->seekFloor + soundTime;
            soundTime += sound.duration();
            auto& queue = shared->sounds;
            if (!queue.empty() && queue.back().second.sampleRate == sound.sampleRate &&
                queue.back().second.channels == sound.channels && queue.back().second.duration() < kSoundPieceSeconds) {
                auto& last = queue.back().second.samples;
                last.insert(last.end(), sound.samples.begin(), sound.samples.end());
            } else {
                queue.emplace_back(at, std::move(sound));
                sound = PcmSound();
            }
            shared->wake.notify_all();
        }
    });
    if (sink_) {
        sounding_ = std::thread([shared = shared_, sink = sink_] {
            for (;;) {
                PcmSound piece;
                {
                    std::unique_lock lock(shared->mutex);
                    shared->wake.wait(lock, [&] {
                        return shared->cancel->load() || (shared->playing && !shared->sounds.empty());
                    });
                    if (shared->cancel->load()) return;
                    piece = std::move(shared->sounds.front().second);
                    shared->sounds.pop_front();
                }
                sink->play(piece);
            }
        });
    }
}

void MoviePlayer::opened(const MovieInfo& info) {
    info_ = info;
    clockMark_ = core::RunLoop::main().now();  // opening took no playing time
    updateTimer();
}

void MoviePlayer::failed(const core::Error& error) {
    error_ = error;
    state_ = MoviePlaybackState::Stopped;
    timer_.reset();
    finish(MovieFinishReason::PlaybackError, error);
}

void MoviePlayer::decodingEnded() {
    decodedAll_ = true;
    present();
}

void MoviePlayer::finish(MovieFinishReason reason, const std::optional<core::Error>& error) {
    if (finished_) return;
    finished_ = true;
    nlohmann::json info = {{kMoviePlayerPlaybackDidFinishReasonUserInfoKey, static_cast<int>(reason)}};
    if (error) info["error"] = {{"domain", error->domain()}, {"code", error->code()}, {"description", error->localizedDescription()}};
    auto self = shared_from_this();
    core::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, self, info);
}

void MoviePlayer::play() {
    if (finished_ && state_ == MoviePlaybackState::Stopped && !error_) {
        // Played to its end before: start over.
        close();
        position_ = 0;
    }
    prepareToPlay();
    advanceClock();
    state_ = MoviePlaybackState::Playing;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->playing = true;
    }
    shared_->wake.notify_all();
    updateTimer();
}

void MoviePlayer::pause() {
    advanceClock();
    if (state_ != MoviePlaybackState::Playing) return;
    state_ = MoviePlaybackState::Paused;
    if (shared_) {
        std::lock_guard lock(shared_->mutex);
        shared_->playing = false;
    }
    updateTimer();
}

void MoviePlayer::stop() {
    close();
    state_ = MoviePlaybackState::Stopped;
    position_ = 0;
}

void MoviePlayer::exitPlayer() {
    pause();
    finish(MovieFinishReason::UserExited, std::nullopt);
}

void MoviePlayer::advanceClock() {
    const double now = core::RunLoop::main().now();
    const double elapsed = std::max(0.0, now - clockMark_);
    clockMark_ = now;
    if (state_ != MoviePlaybackState::Playing || !info_ || wantsPicture_) return;
    // The clock never runs past the pictures in hand: a slow network pauses the movie.
    double limit = lastPictureTime_ + 1.0 / info_->frameRate;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->pictures.empty()) limit = shared_->pictures.back().time + 1.0 / info_->frameRate;
    }
    position_ = std::min(position_ + elapsed, std::max(position_, limit));
}

double MoviePlayer::currentPlaybackTime() {
    advanceClock();
    return position_;
}

void MoviePlayer::setCurrentPlaybackTime(double seconds) {
    advanceClock();
    seconds = std::max(0.0, seconds);
    if (info_ && info_->duration > 0) seconds = std::min(seconds, info_->duration);
    position_ = seconds;
    wantsPicture_ = true;
    decodedAll_ = false;
    if (!shared_) return;  // the movie opens at this time
    {
        std::lock_guard lock(shared_->mutex);
        shared_->seekTo = seconds;
        shared_->generation += 1;
        shared_->pictures.clear();
        shared_->sounds.clear();
    }
    shared_->wake.notify_all();
}

void MoviePlayer::present() {
    if (!shared_ || !info_) return;
    advanceClock();
    // Pictures come out at the view's size, so each is scaled once, on the decoding thread.
    {
        const ui::Size box = view_->bounds().size;
        const double s = std::min(box.width / info_->width, box.height / info_->height);
        const int w = std::max(2, static_cast<int>(std::lround(info_->width * std::min(1.0, s))));
        const int h = std::max(2, static_cast<int>(std::lround(info_->height * std::min(1.0, s))));
        std::lock_guard lock(shared_->mutex);
        shared_->outWidth = w;
        shared_->outHeight = h;
    }
    bool changed = false;
    bool drained = false;
    {
        std::lock_guard lock(shared_->mutex);
        auto& q = shared_->pictures;
        while (!q.empty() && (wantsPicture_ || q.front().time <= position_ + kTimeSlack)) {
            if (wantsPicture_) position_ = std::max(position_, q.front().time);
            shown_ = q.front().image;
            shownTime_ = q.front().time;
            lastPictureTime_ = q.front().time;
            q.pop_front();
            changed = true;
            wantsPicture_ = false;
            if (state_ != MoviePlaybackState::Playing) break;
        }
        drained = q.empty();
        shared_->wake.notify_all();
    }
    if (changed) view_->setNeedsDisplay();
    if (decodedAll_ && drained && state_ == MoviePlaybackState::Playing &&
        position_ + kTimeSlack >= lastPictureTime_ + 1.0 / info_->frameRate) {
        if (repeatMode_ == MovieRepeatMode::One) {
            setCurrentPlaybackTime(0);
            return;
        }
        state_ = MoviePlaybackState::Stopped;
        timer_.reset();
        finish(MovieFinishReason::PlaybackEnded, std::nullopt);
    }
}

void MoviePlayer::updateTimer() {
    if (state_ != MoviePlaybackState::Playing || !info_) {
        timer_.reset();
        return;
    }
    if (timer_) return;
    WeakMoviePlayer weak = std::static_pointer_cast<MoviePlayer>(shared_from_this());
    timer_ = core::Timer::scheduled(1.0 / info_->frameRate, true, [weak] {
        if (auto p = weak.lock()) p->present();
    });
}

}  // namespace media
