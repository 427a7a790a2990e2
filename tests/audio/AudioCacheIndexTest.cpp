#include "audio/AudioCacheIndex.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "storage/SQDB.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct FakePlayer : AudioCachePlayer {
    std::int64_t playingOid = 0, playingAid = 0;
    std::vector<std::string> events;
    fs::path watched;  // whether this file still existed when playback stopped
    bool isPlayingAudioWithOidAndAid(std::int64_t oid, std::int64_t aid) const override {
        return oid == playingOid && aid == playingAid;
    }
    void stopPlaying() override {
        events.push_back(fs::exists(watched) ? "stop (file present)" : "stop (file gone)");
    }
};

const std::string kArtist = "O'Neil \"Quotes\"; DROP TABLE audios;--";

TamorAudio track(std::int64_t aid, std::int64_t oid, std::string title = "Song") {
    TamorAudio a;
    a.aid = aid;
    a.owner_id = oid;
    a.artist = kArtist;
    a.title = std::move(title);
    a.duration = 215;
    a.url = "http://cs.example/a.mp3";
    a.lyrics_id = 77;
    return a;
}

class AudioCacheIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(cacheFolder());
        core::NotificationCenter::defaultCenter().addObserver(this, kAudioDidLoadedFromCache,
                                                              [this](const core::Notification& n) {
                                                                  EXPECT_TRUE(core::RunLoop::isMainThread());
                                                                  pages.push_back(n.objectAs<AudioCachePage>());
                                                              });
    }
    void TearDown() override { core::NotificationCenter::defaultCenter().removeObserver(this); }

    fs::path cacheFolder() const { return dir.path() / "AVCache"; }
    std::shared_ptr<AudioCachePage> load(AudioCacheIndex& index, std::int64_t offset, std::int64_t count) {
        size_t before = pages.size();
        index.loadAudioWithOffsetAndCount(offset, count);
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return pages.size() > before; }, 10));
        return pages.size() > before ? pages.back() : nullptr;
    }

    testsupport::TempDir dir;
    FakePlayer player;
    std::vector<std::shared_ptr<AudioCachePage>> pages;
};

TEST_F(AudioCacheIndexTest, SchemaIsMadeOnlyForANewFile) {
    {
        AudioCacheIndex index(dir.path(), cacheFolder(), &player);
        EXPECT_EQ(index.openResult(), SQDB::kOpenCreated);
        EXPECT_TRUE(index.addAudioToCache(track(1, 2)));
    }
    {
        SQDB db(dir.path());
        ASSERT_EQ(db.open("AudioCache.db"), SQDB::kOpenExisting);
        EXPECT_EQ(db.getIntEntry("SELECT count(*) FROM sqlite_master WHERE name = 'idx'"), 1);
        ASSERT_TRUE(db.executeQuery("DROP INDEX idx"));
    }
    AudioCacheIndex again(dir.path(), cacheFolder(), &player);
    EXPECT_EQ(again.openResult(), SQDB::kOpenExisting);
    SQDB db(dir.path());
    db.open("AudioCache.db");
    EXPECT_EQ(db.getIntEntry("SELECT count(*) FROM sqlite_master WHERE name = 'idx'"), 0);  // not remade
    EXPECT_EQ(db.getIntEntry("SELECT count(*) FROM audios"), 1);
}

TEST_F(AudioCacheIndexTest, RowsRoundTripAndPage) {
    AudioCacheIndex index(dir.path(), cacheFolder(), &player);
    EXPECT_FALSE(index.addAudioToCache(track(0, 5)));
    EXPECT_FALSE(index.addAudioToCache(track(5, 0)));
    EXPECT_TRUE(index.addAudioToCache(track(1, -20, "first")));
    EXPECT_TRUE(index.addAudioToCache(track(2, -20, "second")));
    EXPECT_TRUE(index.addAudioToCache(track(3, 7, "third")));
    EXPECT_TRUE(index.addAudioToCache(track(1, -20, "first again")));  // replaces its row
    {
        SQDB db(dir.path());
        db.open("AudioCache.db");
        ASSERT_TRUE(db.executeQuery("INSERT INTO audios(aid, owner_id, title) VALUES(0, 9, 'hidden')"));
    }

    auto all = load(index, 0, 500);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->result.size(), 3u);
    EXPECT_EQ(all->result[0]->title.toString(), "second");
    const TamorAudio& again = *all->result[2];
    EXPECT_EQ(again.title.toString(), "first again");
    EXPECT_EQ(again.aid.toInt64(), 1);
    EXPECT_EQ(again.owner_id.toInt64(), -20);
    EXPECT_EQ(again.artist.toString(), kArtist);
    EXPECT_EQ(again.duration.toInt64(), 215);
    EXPECT_EQ(again.url.toString(), "http://cs.example/a.mp3");
    EXPECT_EQ(again.lyrics_id.toInt64(), 77);
    EXPECT_FALSE(again.from_attach || again.ignoreCache);

    auto middle = load(index, 1, 1);
    ASSERT_EQ(middle->result.size(), 1u);
    EXPECT_EQ(middle->result[0]->title.toString(), "third");

    auto past = load(index, 500, 500);
    EXPECT_TRUE(past->result.empty());
    EXPECT_EQ(past->offset, 500);
    EXPECT_EQ(past->count, 500);
}

TEST_F(AudioCacheIndexTest, DeletingStopsThePlayingTrackFirst) {
    AudioCacheIndex index(dir.path(), cacheFolder(), &player);
    index.addAudioToCache(track(4, 5));
    index.addAudioToCache(track(6, 5));
    std::ofstream(cacheFolder() / "5_4.mp3") << "x";
    std::ofstream(cacheFolder() / "5_6.mp3") << "y";
    player.playingOid = 5;
    player.playingAid = 4;
    player.watched = cacheFolder() / "5_4.mp3";

    index.deleteAudioFromCacheWithOidAndAid(5, 6);  // not the playing one
    EXPECT_TRUE(player.events.empty());
    EXPECT_FALSE(fs::exists(cacheFolder() / "5_6.mp3"));
    index.deleteAudioFromCacheWithOidAndAid(5, 4);
    EXPECT_EQ(player.events, std::vector<std::string>{"stop (file present)"});
    EXPECT_FALSE(fs::exists(cacheFolder() / "5_4.mp3"));
    index.deleteAudioFromCacheWithOidAndAid(5, 99);  // no row, no file: nothing to report
    EXPECT_TRUE(load(index, 0, 10)->result.empty());
}

TEST_F(AudioCacheIndexTest, CleanCacheLeavesAnEmptyFolder) {
    AudioCacheIndex index(dir.path(), cacheFolder(), &player);
    index.addAudioToCache(track(1, 1));
    std::ofstream(cacheFolder() / "1_1.mp3") << "x";
    fs::create_directories(cacheFolder() / "stray");
    index.cleanCache();
    EXPECT_EQ(player.events.size(), 1u);
    EXPECT_TRUE(fs::is_directory(cacheFolder()));
    EXPECT_TRUE(fs::is_empty(cacheFolder()));
    EXPECT_TRUE(load(index, 0, 10)->result.empty());
}

}  // namespace
