#include <gtest/gtest.h>

#include "SDK/api/TamorAPIController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextRendering.h"
#include "platform/ui/Window.h"
#include "tests/views/AttachmentFakes.h"
#include "views/SongView.h"

namespace {

// The attachment block's part: asked to start a new queue for a track.
struct QueueRequests : SongViewDelegate {
    std::vector<std::shared_ptr<TamorAudio>> asked;
    void needPlayAudio(const std::shared_ptr<TamorAudio>& audio) override { asked.push_back(audio); }
};

class SongRows : public WithAttachmentFakes {
protected:
    void SetUp() override {
        WithAttachmentFakes::SetUp();
        core::RunLoop::main().setManualClock(true);
        TamorAPIController::Instance()->user_id = 100;
    }
    void TearDown() override {
        TamorAPIController::Instance()->user_id = 0;
        ui::Application::sharedApplication().resetForTesting();
        core::RunLoop::main().setManualClock(false);
        WithAttachmentFakes::TearDown();
    }
    std::shared_ptr<SongView> row(const std::shared_ptr<TamorAudio>& audio) {
        auto view = SongView::create({0, 0, 200, 48});
        view->setDelegate(delegate);
        view->setOwnerAudio(audio);
        return view;
    }
    static bool progressLook(const SongView& v) {
        return v.songSlider()->alpha() == 1 && v.titleLabel()->alpha() == 0 && v.titleLabel2()->alpha() == 1;
    }
    static bool restingLook(const SongView& v) {
        return v.songSlider()->alpha() == 0 && v.titleLabel()->alpha() == 1 && v.titleLabel2()->alpha() == 0;
    }

    std::shared_ptr<QueueRequests> delegate = std::make_shared<QueueRequests>();
    std::vector<std::shared_ptr<TamorAudio>>& asked = delegate->asked;
};

TEST_F(SongRows, OwnTrackHasNoAddButtonAndAWiderSlider) {
    auto own = row(track(1, 100));
    auto other = row(track(2, 5));
    EXPECT_TRUE(own->addButton()->isHidden());
    EXPECT_FALSE(other->addButton()->isHidden());
    EXPECT_EQ(own->songSlider()->frame(), (ui::Rect{47, 21, 148, 24}));
    EXPECT_EQ(other->songSlider()->frame(), (ui::Rect{47, 21, 128, 24}));
    EXPECT_EQ(other->timeLabel()->text(), "3:05");
    EXPECT_EQ(other->titleLabel2()->text(), "- Title 2");
    // The dash title follows the artist 3 points after its end.
    EXPECT_GT(other->titleLabel2()->frame().x(), 56);
}

TEST_F(SongRows, TheArtistHasTheRowUpToTheDurationWhateverTheRowsWidth) {
    auto durationLeft = [](const SongView& v) {
        const ui::Label& time = *v.timeLabel();
        return time.frame().maxX() - ui::text::lineWidth(time.text(), time.font());
    };
    struct Case {
        const char* artist;
        double width;  // the row's width once its host has laid it out
        bool whole;    // the artist's name fits whole
    };
    const Case cases[] = {
        {"Тихий Причал", 210, true},      // a bubble's attachment column
        {"Тихий Причал", 300, true},
        {"The Extraordinarily Long Named Orchestra", 199, false},
        {"The Extraordinarily Long Named Orchestra", 150, false},  // a narrow bubble
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.artist) + " at " + std::to_string(c.width));
        auto audio = track(7, 5);
        audio->artist = c.artist;
        audio->duration = 252;
        auto view = row(audio);
        view->setFrame({0, 0, c.width, 48});
        view->layoutIfNeeded();
        const ui::Rect artist = view->authorLabel()->frame();
        const double name = ui::text::lineWidth(c.artist, view->authorLabel()->font());
        EXPECT_LT(artist.maxX(), durationLeft(*view));
        EXPECT_GT(artist.maxX(), durationLeft(*view) - 8);
        EXPECT_EQ(name <= artist.width(), c.whole);
        // The progress look's title follows the artist within the same room, or is not shown.
        const ui::Rect title = view->titleLabel2()->frame();
        if (c.whole) EXPECT_NEAR(title.maxX(), artist.maxX(), 0.5);
        else EXPECT_TRUE(view->titleLabel2()->isHidden());
    }
}

TEST_F(SongRows, ALoadedTrackShowsThePlayerStateWhenBuilt) {
    player->loaded = track(1, 5);
    player->playingNow = true;
    player->played = 0.25;
    auto view = row(track(1, 5));  // another object for the same track
    EXPECT_TRUE(view->playing());
    EXPECT_FLOAT_EQ(view->songSlider()->value(), 0.25f);
    EXPECT_TRUE(progressLook(*view));
    // The same row reused for a track that is not loaded loses that state.
    view->setOwnerAudio(track(2, 5));
    EXPECT_FALSE(view->playing());
    EXPECT_FLOAT_EQ(view->songSlider()->value(), 0);
    EXPECT_TRUE(restingLook(*view));
}

TEST_F(SongRows, PlayResumesAPausedTrackOrAsksForANewQueue) {
    player->loaded = track(1, 5);
    player->played = 0.4;
    auto paused = row(track(1, 5));
    auto other = row(track(2, 5));

    paused->playButtonPressed();
    EXPECT_EQ(player->calls, std::vector<std::string>{"click"});
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(paused->playing());

    other->playButtonPressed();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], other->ownerAudio());
    EXPECT_EQ(player->calls.size(), 1u);

    // Pausing the loaded track goes to the player; pausing another row does not.
    paused->playButtonPressed();
    other->playButtonPressed();
    EXPECT_EQ(player->calls, (std::vector<std::string>{"click", "click"}));
    EXPECT_FALSE(paused->playing());
    EXPECT_FALSE(other->playing());
}

TEST_F(SongRows, PlayerNotificationsDriveEveryRow) {
    auto first = row(track(1, 5));
    auto second = row(track(2, 5));
    player->loaded = first->ownerAudio();
    player->playingNow = true;
    player->played = 0.5;
    player->post(AttachmentAudioPlayer::kDidStartPlaying);
    player->post(AttachmentAudioPlayer::kProgressDidChange);
    EXPECT_TRUE(first->playing());
    EXPECT_FLOAT_EQ(first->songSlider()->value(), 0.5f);
    EXPECT_TRUE(progressLook(*first));
    EXPECT_TRUE(restingLook(*second));

    // Another track starts: the first row shows play and rests again.
    player->loaded = second->ownerAudio();
    player->played = 0.01;
    player->post(AttachmentAudioPlayer::kDidStartPlaying);
    EXPECT_FALSE(first->playing());
    EXPECT_TRUE(restingLook(*first));
    EXPECT_TRUE(second->playing());

    // The track ends: progress starts over and the row rests.
    player->played = 0.995;
    player->post(AttachmentAudioPlayer::kDidStopPlaying);
    EXPECT_EQ(player->played, 0);
    EXPECT_FALSE(second->playing());
    EXPECT_TRUE(restingLook(*second));
}

TEST_F(SongRows, StopOfAnotherTrackLeavesTheRowAlone) {
    auto view = row(track(1, 5));
    player->loaded = track(1, 5);
    player->played = 0.3;
    player->playingNow = true;
    view->setOwnerAudio(view->ownerAudio());
    player->loaded = track(9, 5);
    player->played = 0.999;
    player->post(AttachmentAudioPlayer::kDidStopPlaying);
    EXPECT_TRUE(view->playing());
    EXPECT_DOUBLE_EQ(player->played, 0.999);
}

TEST_F(SongRows, AddShowsTheAnswerOfTheService) {
    auto view = row(track(3, 5));
    view->addButtonPressed();
    EXPECT_EQ(screens->calls, std::vector<std::string>{"add 3 5"});
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());  // nothing claimed before the answer
    screens->addDone(false);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), core::Strings::localized("AudioAddFailed"));
}

TEST_F(SongRows, SelectionHighlightsLabelsAndWhitensThePlus) {
    auto view = row(track(3, 5));
    view->setHighlightedTable(true);
    EXPECT_TRUE(view->authorLabel()->isHighlighted());
    EXPECT_TRUE(view->timeLabel()->isHighlighted());
    EXPECT_FALSE(view->addButton()->imageForState(ui::ControlStateHighlighted).isNull());
    EXPECT_TRUE(view->addButton()->isHighlighted());
    view->setHighlightedTable(false);
    EXPECT_FALSE(view->titleLabel()->isHighlighted());
    EXPECT_FALSE(view->addButton()->isHighlighted());
}

// The slider inside a window, so touches reach it as the finger moves.
class SliderDrag : public SongRows {
protected:
    void SetUp() override {
        SongRows::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        slider = SongSlider::create({10, 100, 212, 24});
        window->addSubview(slider);
        slider->addTargetActionForControlEvents([this](ui::Control&, ui::ControlEvents) { ++changes; },
                                                ui::ControlEventValueChanged);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SongSlider> slider;
    int changes = 0;
};

TEST_F(SliderDrag, ValuePlacesTheKnobAndClamps) {
    const std::pair<float, double> cases[] = {{0, 0}, {0.5f, 94}, {1, 188}, {1.5f, 188}, {-1, 0}, {0.3f, 57}};
    for (auto [value, knobX] : cases) {
        slider->setValue(value);
        EXPECT_DOUBLE_EQ(slider->knobView()->frame().x(), knobX) << value;
        EXPECT_NEAR(slider->backgroundView2()->frame().width(), (212 - 24) * slider->value() + 6, 1e-4) << value;
    }
}

TEST_F(SliderDrag, DragBeyondTheEndStopsAtTheSpanAndReportsOnRelease) {
    slider->setValue(0);
    window->touchDown(0, {10 + 12, 112});  // on the knob
    window->touchMove(0, {10 + 400, 112});
    EXPECT_DOUBLE_EQ(slider->knobView()->frame().x(), 200);  // W - 12
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(changes, 0);
    slider->setValue(0.2f);  // ignored while dragging
    EXPECT_FLOAT_EQ(slider->value(), 1);
    window->touchUp(0, {10 + 400, 112});
    EXPECT_EQ(changes, 1);
    slider->setValue(0.2f);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
}

TEST_F(SliderDrag, TouchOutsideTheKnobSquareDoesNothing) {
    slider->setValue(0);
    window->touchDown(0, {10 + 12 + 21, 112});  // 21 points right of the knob's centre
    window->touchMove(0, {10 + 150, 112});
    window->touchUp(0, {10 + 150, 112});
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_DOUBLE_EQ(slider->knobView()->frame().x(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(SliderDrag, ContinuousUpdateReportsEveryMove) {
    slider->continuousUpdate = true;
    window->touchDown(0, {10 + 12, 112});
    window->touchMove(0, {10 + 60, 112});
    window->touchMove(0, {10 + 80, 112});
    window->touchUp(0, {10 + 80, 112});
    EXPECT_EQ(changes, 3);
}

TEST_F(SongRows, ReleasingTheKnobSeeksTheLoadedTrackOnly) {
    player->loaded = track(1, 5);
    player->played = 0.1;
    auto loaded = row(track(1, 5));
    auto other = row(track(2, 5));
    loaded->songSlider()->setValue(0.5f);
    loaded->songSlider()->sendActionsForControlEvents(ui::ControlEventValueChanged);
    other->songSlider()->sendActionsForControlEvents(ui::ControlEventValueChanged);
    EXPECT_EQ(player->calls, std::vector<std::string>{"seek 0.500000"});
}

}  // namespace
