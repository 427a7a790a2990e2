// The player's queue: play order, next and previous, repeat at the end of a track, remote
// control, stopping, the URL each track plays from and the cache status text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "audio/AudioCacheNotifications.h"
#include "audio/AudioPlayOrder.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/NowPlaying.h"
#include "tests/audio/support/PlayerTestSupport.h"

namespace {

using playertest::PlayerFixture;
using Events = std::vector<std::string>;

TEST(AudioPlayOrderTest, ShuffleKeepsTheCurrentTrackFirstAndPermutesTheRest) {
    std::mt19937 random(1);
    std::vector<int> seenSecond;
    for (int round = 0; round < 50; ++round) {
        auto order = shuffledPlayOrder(5, 3, random);
        ASSERT_EQ(order.size(), 5u);
        EXPECT_EQ(order[0], 3);
        std::vector<int> rest(order.begin() + 1, order.end());
        std::sort(rest.begin(), rest.end());
        EXPECT_EQ(rest, (std::vector<int>{0, 1, 2, 4}));
        seenSecond.push_back(order[1]);
    }
    // Every other track turns up in the second place: the rest really is shuffled.
    std::sort(seenSecond.begin(), seenSecond.end());
    seenSecond.erase(std::unique(seenSecond.begin(), seenSecond.end()), seenSecond.end());
    EXPECT_EQ(seenSecond, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(shuffledPlayOrder(1, 0, random), (std::vector<std::int32_t>{0}));
    EXPECT_TRUE(shuffledPlayOrder(0, 0, random).empty());
}

class AudioPlayerQueueTest : public PlayerFixture {
protected:
    std::vector<std::shared_ptr<TamorAudio>> tracks(int n, int seconds = 1) {
        std::vector<std::shared_ptr<TamorAudio>> out;
        for (int i = 0; i < n; ++i) out.push_back(toneTrack(i + 1, seconds));
        return out;
    }
    std::int64_t current() const { return player->willPlayingAudio() ? player->willPlayingAudio()->aid.toInt64() : 0; }
};

TEST_F(AudioPlayerQueueTest, NextAndPreviousWrapAround) {
    player->setAudioListAndSongNumber(tracks(3), 1);
    EXPECT_EQ(current(), 2);
    player->nextButtonClick();
    EXPECT_EQ(current(), 3);
    player->nextButtonClick();
    EXPECT_EQ(current(), 1);
    player->prevButtonClick();
    EXPECT_EQ(current(), 3);
    EXPECT_TRUE(player->hasList());
    // An empty list stops the player but keeps the queue.
    player->setAudioListAndSongNumber({}, 0);
    EXPECT_EQ(player->willPlayingAudio(), nullptr);
    EXPECT_EQ(player->player(), nullptr);
    EXPECT_TRUE(player->hasList());
}

TEST_F(AudioPlayerQueueTest, ShuffleTogglesAroundThePlayingTrack) {
    auto list = tracks(5);
    player->setAudioListAndSongNumber(list, 3);
    player->shuffleButtonClick();
    EXPECT_TRUE(core::UserDefaults::standard()->boolForKey("shuffle"));
    EXPECT_EQ(player->currentSongNumber(), 0);
    EXPECT_EQ(player->indexList()[0], 3);
    EXPECT_EQ(current(), 4);
    player->nextButtonClick();
    std::int64_t shuffledNext = current();
    EXPECT_EQ(shuffledNext, player->indexList()[1] + 1);
    // Off again: the track playing now stays current, in queue order.
    player->shuffleButtonClick();
    EXPECT_EQ(player->currentSongNumber(), shuffledNext - 1);
    EXPECT_EQ(player->indexList(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(AudioPlayerQueueTest, PlaysToTheEndWithTheNotificationsInOrder) {
    recordProgress = true;
    player->setAudioListAndSongNumber(tracks(2), 0);
    ASSERT_TRUE(waitUntilLoaded());
    ASSERT_EQ(item()->status(), media::PlayerItemStatus::ReadyToPlay);
    EXPECT_NEAR(item()->duration(), 1.0, 0.15);
    play(0.5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->player()->currentTime(), 0.5, 0.11);
    EXPECT_NEAR(player->progress(), 0.5, 0.15);
    // The track's unknown duration is filled in from the media.
    EXPECT_NEAR(player->willPlayingAudio()->duration.toDouble(), 1.0, 0.15);
    auto first = takeEvents();
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], "mediaInitialized 0");
    EXPECT_EQ(first[1], "audioDidStartPlaying 1");
    EXPECT_TRUE(std::all_of(first.begin() + 2, first.end(), [](auto& e) { return e == "audioProgressDidChanged 1"; }));

    play(0.8);  // past the end: the second track is prepared
    EXPECT_EQ(current(), 2);
    auto end = takeEvents();
    end.erase(std::remove(end.begin(), end.end(), "audioProgressDidChanged 1"), end.end());
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.front(), "audioDidStopPlaying 1");
    ASSERT_TRUE(waitUntilLoaded());
    play(0.3);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->playingAudio()->aid.toInt64(), 2);
}

TEST_F(AudioPlayerQueueTest, EndOfTheLastTrackFollowsRepeat) {
    struct Case {
        int repeat;
        bool keepsPlaying;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.repeat);
        core::UserDefaults::standard()->setInteger("repeat", c.repeat);
        auto one = tracks(1);
        player->setAudioListAndSongNumber(one, 0);
        ASSERT_TRUE(waitUntilLoaded());
        play(1.3);
        if (c.keepsPlaying) {
            EXPECT_EQ(player->willPlayingAudio(), one[0]);
            EXPECT_EQ(player->currentSongNumber(), 0);
            ASSERT_TRUE(waitUntilLoaded());
            play(0.2);
            EXPECT_TRUE(player->isPlaying());
        } else {
            EXPECT_EQ(player->willPlayingAudio(), nullptr);
            EXPECT_EQ(player->player(), nullptr);
            EXPECT_TRUE(player->hasList());
        }
        takeEvents();
    }
}

TEST_F(AudioPlayerQueueTest, RemoteControlTogglesAndSkips) {
    player->setAudioListAndSongNumber(tracks(2), 0);
    ASSERT_TRUE(waitUntilLoaded());
    auto& center = media::NowPlayingCenter::defaultCenter();
    ASSERT_TRUE(center.isReceivingRemoteControlEvents());
    auto info = center.nowPlayingInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->artist, "Artist 1");
    EXPECT_EQ(info->title, "Title 1");

    using E = media::RemoteControlEvent;
    center.deliverRemoteControlEvent(E::RemoteControl, E::Play);  // while playing: pauses
    EXPECT_FALSE(player->isPlaying());
    center.deliverRemoteControlEvent(E::RemoteControl, E::Pause);  // while paused: plays
    EXPECT_TRUE(player->isPlaying());
    center.deliverRemoteControlEvent(E::Motion, E::NextTrack);  // not a remote-control event
    EXPECT_EQ(current(), 1);
    center.deliverRemoteControlEvent(E::RemoteControl, E::NextTrack);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(center.nowPlayingInfo()->title, "Title 2");
    center.deliverRemoteControlEvent(E::RemoteControl, E::PreviousTrack);
    EXPECT_EQ(current(), 1);
}

TEST_F(AudioPlayerQueueTest, StopPostsNothingAndPlayStartsAgain) {
    auto list = tracks(2);
    player->setAudioListAndSongNumber(list, 1);
    ASSERT_TRUE(waitUntilLoaded());
    play(0.3);
    ASSERT_EQ(player->playingAudio(), list[1]);
    takeEvents();
    player->stopPlaying();
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(player->playingAudio(), nullptr);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->cacheText(), "");
    player->playButtonClick(nullptr);
    EXPECT_EQ(player->willPlayingAudio(), list[1]);
    ASSERT_TRUE(waitUntilLoaded());
    play(0.3);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AudioPlayerQueueTest, SeekMovesToWholeSeconds) {
    auto list = tracks(1, 3);
    player->setAudioListAndSongNumber(list, 0);
    ASSERT_TRUE(waitUntilLoaded());
    player->seekToProgress(0.6f);  // 1.8 s of 3 s
    EXPECT_DOUBLE_EQ(player->player()->currentTime(), 1.0);
    play(0.5);
    EXPECT_NEAR(player->player()->currentTime(), 1.5, 0.11);
}

TEST_F(AudioPlayerQueueTest, ChoosesRelayDirectOrCachedFile) {
    const std::string remote = "http://cs.example/t.mp3";
    auto t = makeTrack(9, remote);
    auto defaults = core::UserDefaults::standard();
    std::string relayPrefix = "http://127.0.0.1:" + std::to_string(player->port()) + "/?url=" + remote + "&9&5&";
    struct Case {
        const char* name;
        bool cacheAudioOff, fromAttach, cacheFromPosts, ignoreCache, viaRelay;
    };
    for (Case c : {Case{"default", false, false, false, false, true},
                   Case{"caching switched off", true, false, false, false, false},
                   Case{"attachment", false, true, false, false, false},
                   Case{"attachment, posts cached", false, true, true, false, true},
                   Case{"relay failed before", false, false, false, true, false}}) {
        SCOPED_TRACE(c.name);
        defaults->setBool("CacheAudio", c.cacheAudioOff);
        defaults->setBool("CacheFromPosts", c.cacheFromPosts);
        t->from_attach = c.fromAttach;
        t->ignoreCache = c.ignoreCache;
        std::string url = player->urlForTrack(*t);
        if (c.viaRelay)
            EXPECT_EQ(url.rfind(relayPrefix, 0), 0u) << url;
        else
            EXPECT_EQ(url, remote);
    }
    // A finished file wins over everything.
    std::ofstream(std::filesystem::path(player->cachePath()) / "5_9.mp3") << "x";
    EXPECT_EQ(player->urlForTrack(*t), "file://" + player->cachePath() + "/5_9.mp3");
}

TEST_F(AudioPlayerQueueTest, CacheStatusFollowsOnlyTheCurrentTrack) {
    auto list = tracks(1);
    player->setAudioListAndSongNumber(list, 0);
    auto& center = core::NotificationCenter::defaultCenter();
    center.postValue(kAudioCacheProgressChanged, core::Json::array({"2", "5", 40.0}));
    center.postValue(kAudioCacheProgressChanged, core::Json::array());
    EXPECT_EQ(player->cacheText(), "");
    center.postValue(kAudioCacheProgressChanged, core::Json::array({"1", "5", 42.25}));
    EXPECT_EQ(player->cacheText(), "Caching 42.2%");
    center.postValue(kAudioCacheProgressError, core::Json::array({"1", "5"}));
    EXPECT_EQ(player->cacheText(), "Caching error");
}

TEST_F(AudioPlayerQueueTest, DamagedCachedFileIsDroppedAndTheTrackStreamsAgain) {
    auto t = toneTrack(4);
    std::filesystem::path cached = std::filesystem::path(player->cachePath()) / "5_4.mp3";
    std::ofstream(cached) << std::string(4096, 'z');
    player->setAudioListAndSongNumber({t}, 0);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !std::filesystem::exists(cached); }, 20));
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(item()->status(), media::PlayerItemStatus::ReadyToPlay);
    EXPECT_EQ(item()->url(), t->url.toString());
}

TEST_F(AudioPlayerQueueTest, FailingRelayMakesTheTrackPlayDirectly) {
    // Nothing listens on port 1: the relay cannot reach the host and gives up the connection.
    auto t = makeTrack(6, "http://127.0.0.1:1/a.mp3");
    player->setAudioListAndSongNumber({t}, 0);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return t->ignoreCache; }, 20));
    ASSERT_TRUE(waitUntilLoaded());
    EXPECT_EQ(item()->url(), "http://127.0.0.1:1/a.mp3");
    ASSERT_TRUE(item()->error());
    EXPECT_EQ(item()->error()->code(), -1004);
}

}  // namespace
