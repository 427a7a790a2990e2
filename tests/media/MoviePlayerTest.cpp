// The movie player over FFmpeg: a generated movie is decoded in order at its size and rate,
// plays to its end from a file, over HTTP and as an HLS playlist (the end posted once, reason
// 0), seeks to a picture while paused, reports an error for what it cannot play, and closes
// the full-screen player screen, which tells its delegate.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "media/MyMovieViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/media/MovieDecoder.h"
#include "platform/media/MoviePlayer.h"
#include "platform/ui/ApplicationState.h"
#include "platform/ui/ViewController.h"
#include "sim/MovieFiles.h"
#include "sim/Simulator.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr double kSeconds = 1;
constexpr int kFps = 25;

std::string writeMovie(const std::filesystem::path& dir) {
    sim::MovieSpec spec;
    spec.width = 320;
    spec.height = 180;
    spec.seconds = kSeconds;
    std::string error;
    const std::string bytes = sim::sampleMovie(spec, "mp4", &error);
    EXPECT_FALSE(bytes.empty()) << error;
    const auto path = dir / "movie.mp4";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

struct Finishes {
    Finishes() {
        core::NotificationCenter::defaultCenter().addObserver(this, media::kMoviePlayerPlaybackDidFinishNotification,
                                                              [this](const core::Notification& n) { posts.push_back(n); });
    }
    ~Finishes() { core::NotificationCenter::defaultCenter().removeObserver(this); }
    int reason(std::size_t i = 0) const {
        return core::jsonToInt(posts.at(i).userInfo[media::kMoviePlayerPlaybackDidFinishReasonUserInfoKey]);
    }
    std::vector<core::Notification> posts;
};

bool waitUntil(const std::function<bool()>& done, double seconds = 20) { return core::RunLoop::main().runUntil(done, seconds); }

class MoviePlayerTest : public enginetest::SimulatorSuite {
protected:
    testsupport::TempDir dir;
};

TEST_F(MoviePlayerTest, DecoderGivesEveryPictureInOrderAtTheAskedSizeAndSeeks) {
    media::MovieDecoder decoder(writeMovie(dir.path()), nullptr);
    core::Error error;
    auto info = decoder.open(error);
    ASSERT_TRUE(info) << error.localizedDescription();
    EXPECT_EQ(info->width, 320);
    EXPECT_EQ(info->height, 180);
    EXPECT_DOUBLE_EQ(info->frameRate, kFps);
    EXPECT_NEAR(info->duration, kSeconds, 0.1);
    EXPECT_TRUE(info->hasAudio);
    decoder.setOutputSize(160, 90);
    media::MoviePicture picture;
    media::PcmSound sound;
    std::vector<double> times;
    double soundSeconds = 0;
    for (;;) {
        auto r = decoder.next(picture, sound, error);
        ASSERT_NE(r, media::MovieDecoder::Result::Failed) << error.localizedDescription();
        if (r == media::MovieDecoder::Result::End) break;
        if (r == media::MovieDecoder::Result::Sound) soundSeconds += sound.duration();
        if (r != media::MovieDecoder::Result::Picture) continue;
        EXPECT_EQ(picture.image.pixelWidth(), 160);
        EXPECT_EQ(picture.image.pixelHeight(), 90);
        times.push_back(picture.time);
    }
    ASSERT_EQ(times.size(), static_cast<std::size_t>(kSeconds * kFps));
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], i / double(kFps), 0.002);
    EXPECT_NEAR(soundSeconds, kSeconds, 0.1);

    // A seek lands on the key picture at or before the time (one each second here).
    ASSERT_TRUE(decoder.seek(0.5));
    while (decoder.next(picture, sound, error) != media::MovieDecoder::Result::Picture) {}
    EXPECT_NEAR(picture.time, 0, 0.002);
}

TEST_F(MoviePlayerTest, PlaysToItsEndFromAFileOverHttpAndAsAPlaylist) {
    const std::string base = sim_->baseUrl() + "/static/video/165104_180";
    for (const std::string& url : {"file://" + writeMovie(dir.path()), base + ".mp4", base + ".m3u8"}) {
        SCOPED_TRACE(url);
        Finishes finishes;
        auto player = media::MoviePlayer::initWithContentURL(url, nullptr);
        player->view()->setFrame({0, 0, 320, 240});
        player->play();
        ASSERT_TRUE(waitUntil([&] { return !finishes.posts.empty(); }));
        EXPECT_EQ(finishes.reason(), static_cast<int>(media::MovieFinishReason::PlaybackEnded));
        EXPECT_FALSE(player->error());
        EXPECT_EQ(player->playbackState(), media::MoviePlaybackState::Stopped);
        ASSERT_TRUE(player->shownPictureTime());
        EXPECT_NEAR(*player->shownPictureTime(), player->duration() - 1.0 / kFps, 0.03);  // the last picture
        EXPECT_FALSE(player->shownPicture().isNull());
        core::RunLoop::main().runUntil([] { return false; }, 0.1);
        EXPECT_EQ(finishes.posts.size(), 1u);
    }
}

TEST_F(MoviePlayerTest, PausedSeekShowsThePictureAtTheTimeAndTheClockWaits) {
    auto player = media::MoviePlayer::initWithContentURL(writeMovie(dir.path()), nullptr);
    player->view()->setFrame({0, 0, 320, 180});
    player->prepareToPlay();
    ASSERT_TRUE(waitUntil([&] { return player->isPreparedToPlay() && player->shownPictureTime(); }));
    EXPECT_DOUBLE_EQ(*player->shownPictureTime(), 0);  // the first picture shows before playing
    player->setCurrentPlaybackTime(0.5);
    ASSERT_TRUE(waitUntil([&] { return player->shownPictureTime() && *player->shownPictureTime() > 0; }));
    EXPECT_NEAR(*player->shownPictureTime(), 0.52, 0.021);
    // Paused, the picture stays whatever time passes.
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_NEAR(*player->shownPictureTime(), 0.52, 0.021);
    EXPECT_NEAR(player->currentPlaybackTime(), 0.52, 0.021);
    EXPECT_EQ(player->playbackState(), media::MoviePlaybackState::Stopped);
}

TEST_F(MoviePlayerTest, WhatCannotBePlayedEndsWithAnErrorThatNamesNoQuery) {
    struct Case {
        std::string url;
    };
    const std::string base = sim_->baseUrl();
    for (const std::string& url : {(dir.path() / "missing.mp4").string(), base + "/static/video/nothing.mp4?token=secret",
                                   "file://" + (dir.path() / "settings").string()}) {
        SCOPED_TRACE(url);
        if (url.find("settings") != std::string::npos) std::ofstream(dir.path() / "settings") << "not a movie";
        Finishes finishes;
        auto player = media::MoviePlayer::initWithContentURL(url, nullptr);
        player->play();
        ASSERT_TRUE(waitUntil([&] { return !finishes.posts.empty(); }));
        EXPECT_EQ(finishes.reason(), static_cast<int>(media::MovieFinishReason::PlaybackError));
        ASSERT_TRUE(player->error());
        EXPECT_EQ(player->error()->localizedDescription().find("secret"), std::string::npos);
        EXPECT_FALSE(core::jsonToString(finishes.posts[0].userInfo["error"]["description"]).empty());
    }
}

struct CloseCounter : MyMovieViewControllerDelegate {
    int closes = 0;
    void controllerWillClose() override { ++closes; }
};

TEST_F(MoviePlayerTest, PlayerScreenClosesAtTheEndAndOnDoneAndTellsItsDelegate) {
    EXPECT_EQ(MyMovieViewController::sourceTypeForStream("http://h/a/b.M3U8?x=1"), media::MovieSourceType::Streaming);
    EXPECT_EQ(MyMovieViewController::sourceTypeForStream("http://h/a/b.mp4"), media::MovieSourceType::Unknown);
    EXPECT_EQ(MyMovieViewController::sourceTypeForStream("http://h.m3u8/a"), media::MovieSourceType::Unknown);

    auto opener = std::make_shared<ui::ViewController>();
    opener->view();
    const std::string movie = writeMovie(dir.path());
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "Done" : "end");
        auto counter = std::make_shared<CloseCounter>();
        ui::ApplicationState::setStatusBarStyle(ui::StatusBarStyle::Default);
        auto screen = MyMovieViewController::presentMovie(movie, opener, counter);
        ASSERT_TRUE(screen);
        EXPECT_EQ(opener->presentedViewController(), screen);
        auto player = screen->moviePlayerController();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->movieSourceType(), media::MovieSourceType::File);
        EXPECT_EQ(player->controlStyle(), media::MovieControlStyle::Fullscreen);
        if (leave) {
            ASSERT_TRUE(waitUntil([&] { return player->shownPictureTime().has_value(); }));
            player->view()->doneButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        }
        ASSERT_TRUE(waitUntil([&] { return counter->closes > 0; }));
        EXPECT_EQ(counter->closes, 1);
        EXPECT_FALSE(opener->presentedViewController());
        EXPECT_EQ(ui::ApplicationState::statusBarStyle(), ui::StatusBarStyle::BlackOpaque);
    }
}

}  // namespace
