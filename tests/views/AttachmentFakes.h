#pragma once
// Stand-ins for the engine, the audio player and the screens the attachment views call, each
// recording what it was asked, installed for one test and removed after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorPhoto.h"
#include "platform/core/NotificationCenter.h"
#include "views/AttachmentAudioPlayer.h"
#include "views/AttachmentEngine.h"
#include "views/AttachmentScreens.h"

struct FakeEngine : AttachmentEngine {
    std::vector<std::string> calls;
    std::shared_ptr<ui::View> from;
    FastAttributedStringCustomLink link;
    std::map<std::string, std::shared_ptr<TamorAudio>> byAid;

    void setShowFromView(const std::shared_ptr<ui::View>& view) override { from = view; }
    void processLink(const FastAttributedStringCustomLink& l) override {
        link = l;
        calls.push_back("link " + l.url + " " + std::to_string(l.resultType));
    }
    void showVideoAccessKey(const std::string& id, const TamorValue& key) override {
        calls.push_back("video " + id + " " + key.toString());
    }
    void showUser(std::int64_t uid) override { calls.push_back("user " + std::to_string(uid)); }
    void showWallPostWithPidWithOwnerOrPostObject(const TamorValue&, const TamorValue&,
                                                  const std::shared_ptr<TamorPost>& post) override {
        calls.push_back(post ? "post" : "post none");
    }
    void showNoteWithOwner(const TamorValue& nid, const TamorValue& owner) override {
        calls.push_back("note " + nid.toString() + " " + owner.toString());
    }
    void showPageWithGidAndTitle(const TamorValue& pid, const TamorValue& gid, const TamorValue& title) override {
        calls.push_back("page " + pid.toString() + " " + gid.toString() + " " + title.toString());
    }
    void showAudioWithOwnerAndPlayNumAndArray(const std::string& ids, const TamorValue& owner, std::int64_t playNum,
                                              const std::map<std::string, std::shared_ptr<TamorAudio>>& tracks) override {
        byAid = tracks;
        calls.push_back("audio " + ids + " " + owner.toString() + " " + std::to_string(playNum));
    }
};

struct FakePlayer : AttachmentAudioPlayer {
    std::vector<std::string> calls;
    std::shared_ptr<TamorAudio> loaded;
    bool playingNow = false;
    double played = 0;
    std::vector<std::shared_ptr<TamorAudio>> queue;

    std::shared_ptr<TamorAudio> playingAudio() override { return loaded; }
    bool isPlaying() override { return playingNow; }
    double progress() override { return played; }
    void setProgress(double p) override {
        played = p;
        calls.push_back("progress " + std::to_string(p));
    }
    void playButtonClick() override {
        playingNow = !playingNow;
        calls.push_back("click");
    }
    void seekToProgress(float p) override { calls.push_back("seek " + std::to_string(p)); }
    void setAudioListAndSongNumber(const std::vector<std::shared_ptr<TamorAudio>>& list, int index) override {
        queue = list;
        calls.push_back("queue " + std::to_string(list.size()) + " at " + std::to_string(index));
    }
    void stopPlaying() override { calls.push_back("stop"); }

    // What the player posts, with its loaded track as object.
    void post(const char* name) { core::NotificationCenter::defaultCenter().post(name, loaded); }
};

struct FakeScreens : AttachmentScreens {
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<TamorPhoto>> photos;
    FeedContext feed;
    std::function<void(bool)> addDone;

    void showPhotos(const std::vector<std::shared_ptr<TamorPhoto>>& list, int index, const FeedContext& context,
                    const std::shared_ptr<ui::View>&) override {
        photos = list;
        feed = context;
        calls.push_back("photos " + std::to_string(list.size()) + " at " + std::to_string(index));
    }
    void showDocument(const std::string& url) override { calls.push_back("document " + url); }
    void showPlace(double lat, double lon, const std::shared_ptr<ui::View>&) override {
        calls.push_back("place " + std::to_string(lat) + " " + std::to_string(lon));
    }
    void addAudioWithAidAndOid(const TamorValue& aid, const TamorValue& oid, std::function<void(bool)> done) override {
        addDone = std::move(done);
        calls.push_back("add " + aid.toString() + " " + oid.toString());
    }
};

// Installs the three fakes for the test's length.
class WithAttachmentFakes : public ::testing::Test {
protected:
    void SetUp() override {
        AttachmentEngine::setShared(engine);
        AttachmentAudioPlayer::setShared(player);
        AttachmentScreens::setShared(screens);
    }
    void TearDown() override {
        AttachmentEngine::setShared(nullptr);
        AttachmentAudioPlayer::setShared(nullptr);
        AttachmentScreens::setShared(nullptr);
    }

    static std::shared_ptr<TamorAudio> track(int aid, int owner, const char* url = nullptr) {
        auto a = std::make_shared<TamorAudio>();
        a->aid = aid;
        a->owner_id = owner;
        a->artist = "Artist " + std::to_string(aid);
        a->title = "Title " + std::to_string(aid);
        a->duration = 185;
        if (url) a->url = url;
        return a;
    }

    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
};
