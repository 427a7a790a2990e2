#pragma once
// The platform's movie player: one movie (a local file or a network stream, HLS playlists
// included) decoded with FFmpeg on a thread of its own, its pictures shown in the player's view
// at the movie's rate and its sound played through the sound device (or nowhere on a machine
// without one). The position follows the main run loop's clock (manual in tests) while playing
// and never runs ahead of the pictures decoded, so what is shown is the same on any machine.
// When the movie ends, fails or the member leaves it, the player posts
// kMoviePlayerPlaybackDidFinishNotification with the reason. Main thread only.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/Error.h"
#include "platform/core/Object.h"
#include "platform/core/Timer.h"
#include "platform/media/AudioSink.h"
#include "platform/media/MovieDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace media {

// Object: the player. User info: the reason under kMoviePlayerPlaybackDidFinishReasonUserInfoKey
// and, for an error, "error": {"domain", "code", "description"}.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* kMoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

enum class MovieFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };
enum class MovieSourceType { Unknown, File, Streaming };
enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };
enum class MovieControlStyle { None, Embedded, Fullscreen };
enum class MovieRepeatMode { None, One };
enum class MoviePlaybackState { Stopped, Playing, Paused };

class MoviePlayer;

// Draws a decoded picture into at, as the movie view does.
void drawMoviePicture(gfx::Context& context, const gfx::Image& picture, const ui::Rect& at);

// Black, with the current picture scaled by the player's scaling mode; with the full-screen
// control style a "Done" button leaves the movie and a tap elsewhere plays or pauses it.
class MovieView : public ui::View {
public:
    explicit MovieView(const ui::Rect& frame);
    void drawRect(gfx::Context& context, const ui::Rect& rect) override;
    void layoutSubviews() override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    const std::shared_ptr<ui::Button>& doneButton() const { return done_; }

private:
    friend class MoviePlayer;
    std::weak_ptr<MoviePlayer> player_;
    std::shared_ptr<ui::Button> done_;
};

class MoviePlayer : public core::Object {
public:
    // Nothing is opened until prepareToPlay or play. sink nullptr: silent.
    static std::shared_ptr<MoviePlayer> initWithContentURL(const std::string& url,
                                                           std::shared_ptr<AudioSink> sink = defaultSink());
    static std::shared_ptr<AudioSink> defaultSink();
    // Stops decoding and waits for the player's threads.
    ~MoviePlayer() override;

    const std::shared_ptr<MovieView>& view() const { return view_; }
    // Its colour is painted behind the pictures.
    const std::shared_ptr<ui::View>& backgroundView() const { return background_; }

    const std::string& contentURL() const { return url_; }
    // A new URL drops the movie in hand (without a finish notification).
    void setContentURL(const std::string& url);
    MovieSourceType movieSourceType() const { return sourceType_; }
    void setMovieSourceType(MovieSourceType type) { sourceType_ = type; }
    MovieScalingMode scalingMode() const { return scalingMode_; }
    void setScalingMode(MovieScalingMode mode);
    MovieControlStyle controlStyle() const { return controlStyle_; }
    void setControlStyle(MovieControlStyle style);
    MovieRepeatMode repeatMode() const { return repeatMode_; }
    void setRepeatMode(MovieRepeatMode mode) { repeatMode_ = mode; }
    bool useApplicationAudioSession() const { return useApplicationAudioSession_; }
    void setUseApplicationAudioSession(bool on) { useApplicationAudioSession_ = on; }
    bool allowsAirPlay() const { return allowsAirPlay_; }
    void setAllowsAirPlay(bool on) { allowsAirPlay_ = on; }

    void prepareToPlay();
    void play();
    void pause();
    // Stops and goes back to the start; the next play opens the movie again.
    void stop();
    // The member leaves the movie, as the full-screen controls' Done button does.
    void exitPlayer();
    MoviePlaybackState playbackState() const { return state_; }
    bool isPreparedToPlay() const { return info_.has_value(); }
    // Seconds from the start; setting it seeks (to the first picture at or after the time).
    double currentPlaybackTime();
    void setCurrentPlaybackTime(double seconds);
    // 0 until the movie has opened, or for a live stream.
    double duration() const { return info_ ? info_->duration : 0; }
    // Pixels of the movie's pictures; 0 × 0 until it has opened.
    ui::Size naturalSize() const;
    // The time of the picture on show; nullopt before the first.
    std::optional<double> shownPictureTime() const { return shownTime_; }
    const gfx::Image& shownPicture() const { return shown_; }
    std::optional<core::Error> error() const { return error_; }

    struct Shared;

private:
    MoviePlayer(std::string url, std::shared_ptr<AudioSink> sink);
    void open();
    void close();
    void opened(const MovieInfo& info);
    void failed(const core::Error& error);
    void decodingEnded();
    void advanceClock();
    void present();
    void updateTimer();
    void finish(MovieFinishReason reason, const std::optional<core::Error>& error);

    std::string url_;
    std::shared_ptr<AudioSink> sink_;
    std::shared_ptr<MovieView> view_;
    std::shared_ptr<ui::View> background_;
    std::shared_ptr<Shared> shared_;
    std::thread decoding_;
    std::thread sounding_;
    std::optional<MovieInfo> info_;
    std::optional<core::Error> error_;
    MovieSourceType sourceType_ = MovieSourceType::Unknown;
    MovieScalingMode scalingMode_ = MovieScalingMode::AspectFit;
    MovieControlStyle controlStyle_ = MovieControlStyle::Embedded;
    MovieRepeatMode repeatMode_ = MovieRepeatMode::None;
    bool useApplicationAudioSession_ = true;
    bool allowsAirPlay_ = false;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    double position_ = 0;
    double clockMark_ = 0;
    bool wantsPicture_ = true;  // show the next picture whatever its time (after opening or a seek)
    bool decodedAll_ = false;
    bool finished_ = false;
    double lastPictureTime_ = -1;
    gfx::Image shown_;
    std::optional<double> shownTime_;
    std::unique_ptr<core::Timer> timer_;
    friend class MovieView;
};

}  // namespace media
