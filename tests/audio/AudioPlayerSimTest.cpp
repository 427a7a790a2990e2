// The player against the simulator: a member's track streams through the caching relay, plays
// on the manual clock, lands in the cache and its index; lyrics and the status broadcast reach
// the service; a cached track plays with the service gone; a track the service no longer has is
// reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "SDK/methods/AudioMethods.h"
#include "audio/AudioCacheIndex.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/NowPlaying.h"
#include "platform/net/Connection.h"
#include "tests/audio/support/PlayerTestSupport.h"
#include "tests/messaging/EngineSimSupport.h"

namespace {

constexpr std::int64_t kDemoTrack = 789103;  // the demo member's, with lyrics

class AudioPlayerSimTest : public playertest::PlayerFixture {
protected:
    static void SetUpTestSuite() {
        sim_ = new sim::Simulator();
        enginetest::startTrusted(*sim_);
    }
    static void TearDownTestSuite() { enginetest::stopTrusted(sim_); }
    void SetUp() override {
        PlayerFixture::SetUp();
        enginetest::signInDemoMember(*sim_);
    }
    void TearDown() override {
        enginetest::forgetSession(*sim_);
        PlayerFixture::TearDown();
    }

    std::shared_ptr<TamorAudio> demoTrack() {
        auto request = std::make_shared<audio_getById_req>();
        request->audios = "1_" + std::to_string(kDemoTrack);
        bool done = false;
        request->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = true; });
        TamorAPIController::Instance()->sendRequest(request);
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return done; }, 10));
        auto res = request->responseAs<audio_getById_res>();
        return res && res->audios && !res->audios->empty() ? res->audios->front() : nullptr;
    }
    std::vector<std::string> calls(const std::string& method) {
        std::vector<std::string> out;
        core::Json received = sim_->control("received");
        for (const auto& c : received["calls"])
            if (c["name"] == method) out.push_back(c["params"].dump());
        return out;
    }

    static sim::Simulator* sim_;
};

sim::Simulator* AudioPlayerSimTest::sim_ = nullptr;

TEST_F(AudioPlayerSimTest, StreamsThroughTheRelayAndCachesTheTrack) {
    core::UserDefaults::standard()->setInteger("statusAudio", 1);
    auto track = demoTrack();
    ASSERT_TRUE(track);
    player->setAudioListAndSongNumber({track}, 0);
    EXPECT_EQ(item()->url().rfind("http://127.0.0.1:" + std::to_string(player->port()) + "/?url=", 0), 0u);
    ASSERT_TRUE(waitUntilLoaded(60));
    ASSERT_EQ(item()->status(), media::PlayerItemStatus::ReadyToPlay);
    EXPECT_NEAR(item()->duration(), track->duration.toDouble(), 2);
    play(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->playingAudio(), track);
    EXPECT_NEAR(player->player()->currentTime(), 2, 0.11);

    // The relay filled the cache file while the media player read the stream.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return player->cacheText() == "Cached"; }, 20)) << player->cacheText();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(player->cachePath()) / ("1_" + std::to_string(kDemoTrack) + ".mp3")));
    std::shared_ptr<AudioCachePage> page;
    core::NotificationCenter::defaultCenter().addObserver(this, kAudioDidLoadedFromCache, [&](const core::Notification& n) {
        page = n.objectAs<AudioCachePage>();
    });
    player->loadAudioWithOffsetAndCount(0, 10);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return page != nullptr; }, 10));
    ASSERT_EQ(page->result.size(), 1u);
    EXPECT_EQ(page->result[0]->aid.toInt64(), kDemoTrack);

    // Lyrics, the lock screen and the broadcast.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !player->currentLyrics().empty(); }, 10));
    EXPECT_EQ(player->currentLyrics().front(), '\n');
    auto info = media::NowPlayingCenter::defaultCenter().nowPlayingInfo();
    ASSERT_TRUE(info && info->lyrics);
    EXPECT_EQ(*info->lyrics, player->currentLyrics());
    core::RunLoop::main().runUntil([&] { return !calls("execute").empty(); }, 10);
    auto scripts = calls("execute");
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_NE(scripts[0].find("audio:\\\"1_789103\\\""), std::string::npos) << scripts[0];

    // A later play reads the finished file and never reaches the relay.
    player->stopPlaying();
    player->setAudioListAndSongNumber({track}, 0);
    EXPECT_TRUE(item()->isFileURL());
    EXPECT_EQ(player->cacheText(), "Cached");
}

TEST_F(AudioPlayerSimTest, CachedTrackPlaysWithTheSimulatorStopped) {
    // A simulator of this test's own, so that stopping it leaves the suite's running.
    sim::Simulator own;
    enginetest::startTrusted(own);
    enginetest::signInDemoMember(own);
    auto track = demoTrack();
    ASSERT_TRUE(track);
    player->setAudioListAndSongNumber({track}, 0);
    ASSERT_TRUE(waitUntilLoaded(60));
    play(1);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return player->cacheText() == "Cached"; }, 20)) << player->cacheText();
    player->stopPlaying();

    own.stop();
    player->setAudioListAndSongNumber({track}, 0);
    EXPECT_TRUE(item()->isFileURL());
    ASSERT_TRUE(waitUntilLoaded(20));
    play(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->player()->currentTime(), 2, 0.11);
    EXPECT_EQ(player->cacheText(), "Cached");
    net::Connection::setCAFile(sim_->caPath());
}

TEST_F(AudioPlayerSimTest, TrackTheServiceNoLongerHasIsReported) {
    auto track = demoTrack();
    ASSERT_TRUE(track);
    track->aid = 999999;  // its file and its record are gone
    track->url = sim_->baseUrl() + "/static/audio/999999.mp3";
    sim_->control("clear");
    player->setAudioListAndSongNumber({track}, 0);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return player->cacheText() == "Caching error"; }, 30))
        << player->cacheText();
    // The player then asks the service whether the track still exists and, told it does not,
    // lets it go; the question travels after the caching error shows.
    EXPECT_TRUE(core::RunLoop::main().runUntil(
        [&] { return !calls("audio.getById").empty() && player->playingAudio() == nullptr; }, 10));
    EXPECT_EQ(calls("audio.getById").size(), 1u);
    EXPECT_EQ(player->playingAudio(), nullptr);
}

}  // namespace
