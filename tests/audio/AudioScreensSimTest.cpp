// The audio list and the player screen against the simulator: the demo member's list loads,
// a row plays through the caching relay and opens the player screen, which shows the track,
// its lyrics and its place; next and previous follow the queue with shuffle and repeat; the
// cached track carries its mark in the list; search filters locally and asks the service; the
// member's own tracks are deleted from the list and from the service.
#include <gtest/gtest.h>

#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "audio/AudioPlayerViewController.h"
#include "audio/AudioView.h"
#include "media/MediaController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "tests/audio/support/PlayerTestSupport.h"
#include "tests/messaging/EngineSimSupport.h"

namespace {

constexpr std::int64_t kDemo = 1;
constexpr std::int64_t kLyricsTrack = 789103;  // the demo member's, with lyrics

class AudioScreensSimTest : public playertest::PlayerFixture {
protected:
    static void SetUpTestSuite() {
        sim_ = new sim::Simulator();
        enginetest::startTrusted(*sim_);
    }
    static void TearDownTestSuite() { enginetest::stopTrusted(sim_); }
    void SetUp() override {
        PlayerFixture::SetUp();
        enginetest::signInDemoMember(*sim_);
        screen = AudioPlayerViewController::create(player);
        list = AudioView::init();
        list->playerController = player;
        list->playerScreen = screen;
        navigation = ui::NavigationController::initWithRootViewController(list);
        navigation->view()->layoutIfNeeded();
    }
    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        navigation.reset();
        list.reset();
        screen.reset();
        enginetest::forgetSession(*sim_);
        PlayerFixture::TearDown();
    }
    static bool waitUntil(const std::function<bool()>& done, double timeout = 15) {
        return core::RunLoop::main().runUntil(done, timeout);
    }
    void loadDemoList() {
        list->setOwnerIdAndAlbumId(kDemo, TamorValue());
        ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
        ASSERT_GE(list->getAudiosArray.size(), 3u);
    }
    int rowOf(std::int64_t aid) const {
        for (std::size_t i = 0; i < list->getAudiosArray.size(); ++i)
            if (list->getAudiosArray[i]->aid.toInt64() == aid) return static_cast<int>(i);
        return -1;
    }
    std::int64_t preparedAid() const {
        return player->willPlayingAudio() ? player->willPlayingAudio()->aid.toInt64() : 0;
    }
    int calls(const std::string& method) {
        int count = 0;
        core::Json received = sim_->control("received");
        for (const auto& c : received["calls"]) count += c["name"] == method;
        return count;
    }

    static sim::Simulator* sim_;
    std::shared_ptr<AudioPlayerViewController> screen;
    std::shared_ptr<AudioView> list;
    std::shared_ptr<ui::NavigationController> navigation;
};

sim::Simulator* AudioScreensSimTest::sim_ = nullptr;

TEST_F(AudioScreensSimTest, ARowPlaysThroughTheRelayAndThePlayerScreenShowsItWithItsLyrics) {
    loadDemoList();
    for (const auto& track : list->getAudiosArray) EXPECT_EQ(track->owner_id.toInt64(), kDemo);
    const int row = rowOf(kLyricsTrack);
    ASSERT_GE(row, 0);
    list->selectTrack(0, row);
    ASSERT_EQ(navigation->topViewController(), screen);
    ASSERT_EQ(player->audioList().size(), list->getAudiosArray.size());
    EXPECT_EQ(preparedAid(), kLyricsTrack);
    EXPECT_EQ(item()->url().rfind("http://127.0.0.1:" + std::to_string(player->port()) + "/?url=", 0), 0u);

    screen->view()->layoutIfNeeded();
    screen->viewWillAppear(false);
    const auto& track = list->getAudiosArray[static_cast<std::size_t>(row)];
    EXPECT_EQ(screen->titleLabel->text(), track->artist.toString() + " - " + track->title.toString());
    ASSERT_TRUE(waitUntilLoaded(60));
    play(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(screen->imageNameOf(*screen->playButton), "AudioPlayer_Pause");
    EXPECT_EQ(screen->passTimeLabel->text(), "0:02");
    EXPECT_EQ(screen->leftTimeLabel->text(), "-2:38");  // of 160 s
    ASSERT_TRUE(waitUntil([&] { return !screen->lyricContainerView->isHidden(); })) << "lyrics never shown";
    EXPECT_EQ(screen->lyricTextView->text(), player->currentLyrics());

    // Scrubbing moves the position to whole seconds of the track's length.
    screen->songSlider->setValue(0.5);
    screen->songSlider->sendActionsForControlEvents(ui::ControlEventValueChanged);
    play(0.2);
    EXPECT_NEAR(player->player()->currentTime(), 80, 0.3);

    // The list marks the playing row; choosing it again leaves the track playing.
    auto firstPlayer = player->player();
    navigation->popViewControllerAnimated(false);
    list->selectTrack(0, row);
    EXPECT_EQ(player->player(), firstPlayer);
    EXPECT_TRUE(player->isPlaying());

    // Once the relay has the whole file, the row carries the cache mark.
    ASSERT_TRUE(waitUntil([&] { return player->cacheText() == "Cached"; }, 30)) << player->cacheText();
    EXPECT_TRUE(player->isCached(*track));
    EXPECT_FALSE(player->isCached(*list->getAudiosArray[static_cast<std::size_t>(row == 0 ? 1 : 0)]));
}

TEST_F(AudioScreensSimTest, NextAndPreviousFollowTheQueueWithShuffleAndRepeat) {
    loadDemoList();
    const auto& tracks = list->getAudiosArray;
    const int n = static_cast<int>(tracks.size());
    list->selectTrack(0, 0);
    screen->view()->layoutIfNeeded();
    auto aidAt = [&](int i) { return tracks[static_cast<std::size_t>(i)]->aid.toInt64(); };

    // In list order; previous from the first wraps to the last.
    screen->nextButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(preparedAid(), aidAt(1));
    EXPECT_EQ(screen->countLabel->text().find("2"), 0u) << screen->countLabel->text();
    screen->prevButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    screen->prevButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(preparedAid(), aidAt(n - 1));

    // Shuffle keeps the current track and visits every track once before coming back to it.
    screen->shuffleButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(screen->imageNameOf(*screen->shuffleButton), "AudioPlayer_Shuffle_active");
    EXPECT_EQ(preparedAid(), aidAt(n - 1));
    std::vector<std::int64_t> visited{preparedAid()};
    for (int i = 1; i < n; ++i) {
        screen->nextButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        visited.push_back(preparedAid());
    }
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(std::adjacent_find(visited.begin(), visited.end()), visited.end());
    std::vector<std::int64_t> order;
    for (const auto& t : tracks) order.push_back(t->aid.toInt64());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(visited, order);

    // Repeat cycles through all, one, off; its image follows.
    const char* images[] = {"AudioPlayer_Replay_active", "AudioPlayer_Replay_once_active", "AudioPlayer_Replay"};
    for (const char* image : images) {
        screen->repeatButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_EQ(screen->imageNameOf(*screen->repeatButton), image);
    }

    // A queue of one track disables previous and next.
    player->setAudioListAndSongNumber({tracks[0]}, 0);
    EXPECT_FALSE(screen->prevButton->isEnabled());
    EXPECT_FALSE(screen->nextButton->isEnabled());
}

TEST_F(AudioScreensSimTest, SearchFiltersTheListAndAsksTheService) {
    loadDemoList();
    // Cases: a title word in another case, artist and title joined, a Latin spelling of a
    // Cyrillic artist, and nothing.
    struct Case {
        const char* text;
        std::int64_t expected;  // 0: no local match
    } cases[] = {{"PAPER", 789102}, {"velvet orbit paper", 789102}, {"tramvay", 789101}, {"zzzz", 0}};
    for (const auto& c : cases) {
        list->setSearchText(c.text);
        EXPECT_TRUE(list->searching());
        if (c.expected == 0) {
            EXPECT_TRUE(list->searchResults.empty()) << c.text;
            continue;
        }
        ASSERT_FALSE(list->searchResults.empty()) << c.text;
        EXPECT_EQ(list->searchResults[0]->aid.toInt64(), c.expected) << c.text;
    }
    auto media = MediaController::sharedController();
    list->setSearchText("Paper");
    ASSERT_TRUE(waitUntil([&] { return !media->searchingAudio; }));
    EXPECT_GE(calls("audio.search"), 1);

    // A local match plays the whole list from its place in it.
    list->selectTrack(0, 0);
    EXPECT_EQ(player->audioList().size(), list->getAudiosArray.size());
    EXPECT_EQ(preparedAid(), 789102);

    // Emptying the text clears both result sets.
    list->setSearchText("");
    EXPECT_TRUE(list->searchResults.empty());
    EXPECT_TRUE(media->searchAudiosArray.empty());
}

TEST_F(AudioScreensSimTest, TheMemberDeletesOwnTracksButNotAnotherMembers) {
    loadDemoList();
    ASSERT_TRUE(list->canDelete());
    const std::size_t before = list->getAudiosArray.size();
    const auto gone = list->getAudiosArray[0]->aid.toInt64();
    list->deleteRow(0);
    EXPECT_EQ(list->getAudiosArray.size(), before - 1);
    EXPECT_EQ(rowOf(gone), -1);
    ASSERT_TRUE(waitUntil([&] { return calls("audio.delete") == 1; }));

    // The service no longer lists it.
    list->setOwnerIdAndAlbumId(kDemo, TamorValue());
    ASSERT_TRUE(waitUntil([&] { return !list->loading; }));
    EXPECT_EQ(list->getAudiosArray.size(), before - 1);
    EXPECT_EQ(rowOf(gone), -1);

    auto other = AudioView::init();
    other->setOwnerIdAndAlbumId(9, TamorValue());
    EXPECT_FALSE(other->canDelete());
}

}  // namespace
