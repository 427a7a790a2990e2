// The audio list and the player screen against the simulator: the demo member's list loads,
// a row plays through the caching relay and opens the player screen, which shows the track,
// its lyrics and its place; next and previous follow the queue with shuffle and repeat; the
// cached track carries its mark in the list; search filters locally and asks the service; the
// member's own tracks are deleted from the list and from the service; the links above the list
// open the audio albums (whose lists still pick for a composer), the recommendations and the
// cache; on the tablet a long press on a track offers to delete it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "SDK/api/TamorAPIController.h"
#include "audio/AudioPlayerViewController.h"
#include "audio/AudioView.h"
#include "media/AlbumsViewController.h"
#include "media/MediaController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ActionSheet.h"
#include "shell/PeopleScreens.h"
#include "tests/audio/support/PlayerTestSupport.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/OnTheTablet.h"

namespace {

constexpr std::int64_t kDemo = 1;
constexpr std::int64_t kLyricsTrack = 789103;  // the demo member's, with lyrics

class AudioScreensSimTest : public playertest::PlayerFixture {
protected:
    static void SetUpTestSuite() {
        sim_ = new sim::Simulator();
        enginetest::startTrusted(*sim_);
        worldAudio_ = sim_->withState([](sim::SimState& st) { return st.world.collection("audio"); });
    }
    static void TearDownTestSuite() { enginetest::stopTrusted(sim_); }
    void SetUp() override {
        // Each test starts from the world's own tracks and an empty call record: some delete
        // tracks, and some count the calls they cause.
        sim_->withState([](sim::SimState& st) { st.world.mutableCollection("audio") = worldAudio_; });
        sim_->control("clear");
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
    static inline core::Json worldAudio_;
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
    // The labels show the position in whole seconds, and what is left of the 160 s.
    screen->updateCurrentSongLabels();
    const long at = static_cast<long>(player->player()->currentTime() + 1e-6);  // as the screen rounds
    EXPECT_GE(at, 1);
    char shown[48], left[48];
    std::snprintf(shown, sizeof shown, "%ld:%02ld", at / 60, at % 60);
    std::snprintf(left, sizeof left, "-%ld:%02ld", (160 - at) / 60, (160 - at) % 60);
    EXPECT_EQ(screen->passTimeLabel->text(), shown);
    EXPECT_EQ(screen->leftTimeLabel->text(), left);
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

TEST_F(AudioScreensSimTest, AFailedGlobalSearchSaysSoUntilTheTextChanges) {
    loadDemoList();
    auto media = MediaController::sharedController();
    auto& table = *list->table;
    auto lastRowText = [&] {
        const int rows = list->tableViewNumberOfRowsInSection(table, 1);
        if (rows == 0) return std::string();
        auto cell = list->tableViewCellForRowAtIndexPath(table, {1, rows - 1});
        for (const auto& v : cell->contentView()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && !label->isHidden() && !label->text().empty())
                return label->text();
        return std::string();
    };
    sim_->control("fail", {{"kind", "http"}, {"method", "audio.search"}, {"count", 11}});
    list->setSearchText("rain");
    ASSERT_TRUE(waitUntil([&] { return !media->searchingAudio; }, 60));
    EXPECT_TRUE(media->audioSearchFailed);
    ASSERT_EQ(list->tableViewNumberOfRowsInSection(table, 1), 1);
    const int asked = calls("audio.search");
    EXPECT_EQ(lastRowText(), core::Strings::localized("SearchFailed"));
    EXPECT_FALSE(media->searchingAudio);  // showing the row asked nothing
    EXPECT_EQ(calls("audio.search"), asked);

    sim_->control("clear");
    list->setSearchText("rai");
    ASSERT_TRUE(waitUntil([&] { return !media->searchingAudio; }));
    EXPECT_FALSE(media->audioSearchFailed);
    EXPECT_NE(lastRowText(), core::Strings::localized("SearchFailed"));
    list->setSearchText("");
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

TEST_F(AudioScreensSimTest, LinksAboveTheListOpenAlbumsRecommendationsAndCache) {
    loadDemoList();
    auto& table = *list->table;
    // The member's own list: albums, recommendations, cache, then the tracks under their header.
    ASSERT_EQ(list->numberOfSectionsInTableView(table), 2);
    EXPECT_EQ(list->tableViewNumberOfRowsInSection(table, 0), 3);
    EXPECT_EQ(list->tableViewTitleForHeaderInSection(table, 1), core::Strings::localized("All audios"));
    EXPECT_FALSE(list->tableViewCanEditRowAtIndexPath(table, {0, 0}));
    EXPECT_TRUE(list->tableViewCanEditRowAtIndexPath(table, {1, 0}));
    // Another member has no cache row, a group its albums only; a search hides the links.
    struct Case {
        std::int64_t owner;
        int links;
    } cases[] = {{9, 2}, {-30008, 1}};
    for (const auto& c : cases) {
        auto other = AudioView::init();
        other->setOwnerIdAndAlbumId(c.owner, TamorValue());
        EXPECT_EQ(other->linkRowCount(), c.links) << c.owner;
    }
    list->setSearchText("paper");
    EXPECT_EQ(list->listSection(), 0);
    list->setSearchText("");

    // Recommendations and the cache open lists of their own, without links.
    struct Link {
        int row;
        bool recommendations, cache;
    } links[] = {{1, true, false}, {2, false, true}};
    for (const auto& link : links) {
        list->tableViewDidSelectRowAtIndexPath(table, {0, link.row});
        auto opened = std::dynamic_pointer_cast<AudioView>(navigation->topViewController());
        ASSERT_TRUE(opened && opened != list) << link.row;
        EXPECT_EQ(opened->isRecomendation, link.recommendations);
        EXPECT_EQ(opened->isCache, link.cache);
        EXPECT_EQ(opened->linkRowCount(), 0);
        EXPECT_EQ(opened->playerController, player);
        navigation->popViewControllerAnimated(false);
    }

    // Albums: an album's list shows that album's tracks and no links.
    list->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    auto albums = std::dynamic_pointer_cast<AlbumsViewController>(navigation->topViewController());
    ASSERT_TRUE(albums);
    ASSERT_TRUE(waitUntil([&] { return !albums->loading; }));
    ASSERT_EQ(albums->getAlbumsArray.size(), 2u);
    EXPECT_EQ(albums->getAlbumsArray[0]->album_id.toInt64(), 501);
    albums->openAlbumAtRow(0);
    auto album = std::dynamic_pointer_cast<AudioView>(navigation->topViewController());
    ASSERT_TRUE(album && album != list);
    EXPECT_EQ(album->albumId.toInt64(), 501);
    EXPECT_EQ(album->linkRowCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return !album->loading; }));
    std::vector<std::int64_t> aids;
    for (const auto& t : album->getAudiosArray) aids.push_back(t->aid.toInt64());
    std::sort(aids.begin(), aids.end());
    EXPECT_EQ(aids, (std::vector<std::int64_t>{789101, 789107}));
}

TEST_F(AudioScreensSimTest, TrackPickedInAnAlbumOfThePickerReturnsToTheComposer) {
    struct Picked : AudioViewDelegate {
        std::shared_ptr<TamorAudio> audio;
        void didSelectAudio(const std::shared_ptr<TamorAudio>& a) override { audio = a; }
    };
    auto picked = std::make_shared<Picked>();
    auto composer = std::make_shared<ui::ViewController>();
    navigation = ui::NavigationController::initWithRootViewController(composer);
    navigation->view()->layoutIfNeeded();
    list->delegate = picked;
    list->delegateScreen = composer;
    navigation->pushViewControllerAnimated(list, false);
    loadDemoList();

    list->tableViewDidSelectRowAtIndexPath(*list->table, {0, 0});
    auto albums = std::dynamic_pointer_cast<AlbumsViewController>(navigation->topViewController());
    ASSERT_TRUE(albums);
    ASSERT_TRUE(waitUntil([&] { return !albums->loading; }));
    ASSERT_FALSE(albums->getAlbumsArray.empty());
    albums->openAlbumAtRow(0);
    auto album = std::dynamic_pointer_cast<AudioView>(navigation->topViewController());
    ASSERT_TRUE(album && album != list);
    ASSERT_TRUE(waitUntil([&] { return !album->loading; }));
    ASSERT_FALSE(album->getAudiosArray.empty());
    album->selectTrack(0, 0);
    ASSERT_TRUE(picked->audio);
    EXPECT_EQ(picked->audio, album->getAudiosArray[0]);
    EXPECT_FALSE(player->hasList());  // a pick plays nothing
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == composer; }, 2));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(AudioScreensSimTest, OnTheTabletALongPressOnATrackOffersToDeleteIt) {
    testsupport::OnTheTablet tablet;
    auto& window = tablet.window;
    navigation->view()->setFrame(window->bounds());
    window->addSubview(navigation->view());
    loadDemoList();
    auto& table = *list->table;
    table.reloadData();
    // The whole list fits on the tablet, so its paging row shows and asks for a further page;
    // an answer arriving during a press reloads the list, which closes the menu. Presses come
    // once the list has stopped asking.
    ASSERT_TRUE(waitUntil([&] {
        window->layoutIfNeeded();
        return list->endReached && !list->loading;
    }));
    auto& menu = ui::MenuController::sharedMenuController();

    auto pressRow = [&](const ui::IndexPath& ip) {
        const ui::Rect r = table.convertRectToView(table.rectForRowAtIndexPath(ip), nullptr);
        window->touchDown(1, {r.midX(), r.midY()});
        core::RunLoop::main().advance(0.6);  // the player's tests run on the manual clock
        window->touchCancel(1);  // lifting after a long press must not select the row
    };
    // A links row offers nothing.
    pressRow({0, 0});
    EXPECT_FALSE(menu.isMenuVisible());

    const std::size_t before = list->getAudiosArray.size();
    const auto gone = list->getAudiosArray[1]->aid.toInt64();
    pressRow({1, 1});
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.menuItems().size(), 1u);
    EXPECT_EQ(menu.menuItems()[0].title, core::Strings::localized("Delete"));
    menu.menuItems()[0].action();
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(list->getAudiosArray.size(), before - 1);
    EXPECT_EQ(rowOf(gone), -1);
    ASSERT_TRUE(waitUntil([&] { return calls("audio.delete") == 1; }));
}

}  // namespace

namespace {

// The own track's remove button asks first; confirmed, the track leaves the queue, the list
// and the service, the player stays paused when it was, and the alert says so in words.
TEST_F(AudioScreensSimTest, RemovingTheOwnTrackAsksFirstAndKeepsAPausedPlayerPaused) {
    loadDemoList();
    list->selectTrack(0, 0);
    screen->view()->layoutIfNeeded();
    screen->viewWillAppear(false);
    ASSERT_TRUE(waitUntilLoaded(60));
    play(0.5);
    screen->playButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);  // pause
    ASSERT_FALSE(player->isPlaying());
    const auto removed = player->willPlayingAudio();
    const auto before = player->audioList().size();
    ASSERT_EQ(screen->imageNameOf(*screen->addPlayerButton), "AudioPlayer_Remove");

    // Asked, and cancelled: nothing changes.
    auto ask = [&] {
        screen->addPlayerButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        auto alerts = ui::AlertView::visibleAlerts();
        EXPECT_EQ(alerts.size(), 1u);
        if (alerts.empty()) return std::shared_ptr<ui::AlertView>();
        EXPECT_EQ(alerts[0]->message(), core::Strings::localized("AudioDeleteQuestion"));
        return alerts[0];
    };
    auto question = ask();
    ASSERT_TRUE(question);
    question->clickButtonAtIndex(0);
    play(0.2);
    EXPECT_EQ(player->audioList().size(), before);
    EXPECT_EQ(calls("audio.delete"), 0);

    question = ask();
    ASSERT_TRUE(question);
    question->clickButtonAtIndex(question->firstOtherButtonIndex());
    auto told = ui::AlertView::visibleAlerts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->message(), core::Strings::localized("AudioDeleted"));
    EXPECT_NE(told[0]->message(), "AudioDeleted");
    EXPECT_EQ(player->audioList().size(), before - 1);
    EXPECT_EQ(std::count(player->audioList().begin(), player->audioList().end(), removed), 0);
    EXPECT_NE(player->willPlayingAudio(), removed);
    play(0.5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(screen->imageNameOf(*screen->playButton), "AudioPlayer_Play");
    EXPECT_EQ(rowOf(removed->aid.toInt64()), -1);
    ASSERT_TRUE(waitUntil([&] { return calls("audio.delete") == 1; }));
}

// The share item opens one sheet for the prepared track; sending opens the forward-to picker
// with the track above the player.
TEST_F(AudioScreensSimTest, TheShareItemSendsTheTrackInAMessage) {
    screen->view()->layoutIfNeeded();
    screen->exportTrack();
    EXPECT_TRUE(ui::ActionSheet::visibleActionSheets().empty()) << "no track prepared";
    loadDemoList();
    list->selectTrack(0, 1);
    ASSERT_EQ(navigation->topViewController(), screen);
    const auto track = player->willPlayingAudio();
    ASSERT_TRUE(track);

    struct Picker : ui::ViewController {};
    struct People : PeopleScreens {
        std::shared_ptr<TamorAudio> forwarded;
        ui::ViewControllerPtr chatMembersScreen(const std::shared_ptr<TamorMessage>&) override { return nullptr; }
        ui::ViewControllerPtr newChatScreenWithPerson(const std::shared_ptr<TamorMessage>&, std::int64_t) override {
            return nullptr;
        }
        ui::ViewControllerPtr addPersonPicker(std::weak_ptr<FriendsSelectViewControllerDelegate>) override {
            return nullptr;
        }
        ui::ViewControllerPtr friendsOfMember(std::int64_t, const std::string&, bool) override { return nullptr; }
        ui::ViewControllerPtr likersScreen(std::int64_t, std::int64_t, const std::string&) override { return nullptr; }
        ui::ViewControllerPtr forwardPicker(const Forwarded& item) override {
            forwarded = item.audio;
            return std::make_shared<Picker>();
        }
        ui::ViewControllerPtr followersScreen(std::int64_t) override { return nullptr; }
    };
    auto people = std::make_shared<People>();
    auto previous = PeopleScreens::shared();
    PeopleScreens::setShared(people);
    screen->exportTrack();
    screen->exportTrack();  // one sheet at a time
    auto sheets = ui::ActionSheet::visibleActionSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(sheets[0]->firstOtherButtonIndex()), core::Strings::localized("SendWithMessage"));
    sheets[0]->clickButtonAtIndex(sheets[0]->firstOtherButtonIndex());
    EXPECT_EQ(people->forwarded, track);
    EXPECT_TRUE(std::dynamic_pointer_cast<Picker>(navigation->topViewController()));
    EXPECT_FALSE(screen->actionSheet());
    PeopleScreens::setShared(previous);
}

}  // namespace

namespace {

// Turned with the phone, the player's strip of buttons follows the view's width: the play
// button stays in the middle and nothing hangs past the edge; the title strip takes the
// landscape frame. The list opened on a turned phone is drawn at the turned width at once.
TEST_F(AudioScreensSimTest, TurnedThePlayersButtonsAndTheListFollowTheWidth) {
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    loadDemoList();
    list->selectTrack(0, 0);
    ASSERT_EQ(navigation->topViewController(), screen);
    navigation->view()->layoutIfNeeded();
    auto check = [&](const char* when) {
        const auto bounds = screen->view()->bounds();
        const ui::Rect play = screen->playButton->convertRectToView(screen->playButton->bounds(), screen->view().get());
        EXPECT_NEAR(play.midX(), bounds.width() / 2, 0.5) << when;
        for (const auto& b : {screen->prevButton, screen->nextButton, screen->statusButton, screen->addPlayerButton}) {
            const ui::Rect r = b->convertRectToView(b->bounds(), screen->view().get());
            EXPECT_GE(r.x(), 0) << when;
            EXPECT_LE(r.maxX(), bounds.width()) << when;
        }
    };
    check("portrait");
    auto& app = ui::Application::sharedApplication();
    app.rotateToOrientation(core::Orientation::LandscapeRight);
    navigation->view()->layoutIfNeeded();
    const double s = ui::Screen::mainScreen().bounds().height() > ui::Screen::mainScreen().bounds().width()
                         ? ui::Screen::mainScreen().bounds().height()
                         : ui::Screen::mainScreen().bounds().width();
    EXPECT_EQ(screen->titleLabel->frame(), (ui::Rect{40, 57, s - 80, 20}));
    check("landscape");

    navigation->popViewControllerAnimated(false);
    auto turned = AudioView::init();
    turned->view();  // as loaded, before any stack has sized it
    EXPECT_EQ(turned->table->frame().width(), s);
    navigation->pushViewControllerAnimated(turned, false);
    navigation->view()->layoutIfNeeded();
    EXPECT_EQ(turned->table->frame().width(), screen->view()->bounds().width());
    app.rotateToOrientation(core::Orientation::Portrait);
    // The window goes with the test: a later one must find no screen of this one in front.
    window->setHidden(true);
    window->setRootViewController(nullptr);
    app.resetForTesting();
}

}  // namespace
