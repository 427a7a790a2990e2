// The player screen's own controls on a player of its own: a title too wide for its strip
// scrolls and a fitting one stands still; the volume control sets the loudness of what the
// player plays.
#include <gtest/gtest.h>

#include "audio/AudioPlayerViewController.h"
#include "platform/media/OutputVolume.h"
#include "platform/ui/Snapshot.h"
#include "tests/audio/support/PlayerTestSupport.h"

namespace {

class AudioPlayerScreenTest : public playertest::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        screen = AudioPlayerViewController::create(player);
        screen->view()->layoutIfNeeded();
    }
    void TearDown() override {
        screen.reset();
        media::OutputVolume::setLevel(1);
        PlayerFixture::TearDown();
    }
    void show(const std::string& artist, const std::string& title) {
        auto track = toneTrack(1);
        track->artist = TamorValue(artist);
        track->title = TamorValue(title);
        player->setAudioListAndSongNumber({track}, 0);
        screen->viewWillAppear(false);
    }
    std::shared_ptr<AudioPlayerViewController> screen;
};

TEST_F(AudioPlayerScreenTest, OnlyATitleThatDoesNotFitScrolls) {
    auto& title = *screen->titleLabel;
    title.setText("Band - Song");
    screen->viewWillAppear(false);
    ASSERT_TRUE(title.isScrolling());
    EXPECT_FALSE(title.isMoving());  // no clock for a title that fits
    play(1);
    EXPECT_EQ(title.scrollOffset(), 0);

    title.setText("A band with a remarkably long name indeed - and a song title that goes on and on");
    title.restartScrolling();
    ASSERT_TRUE(title.needsScrolling());
    EXPECT_TRUE(title.isMoving());
    EXPECT_EQ(title.scrollSpeed(), 100);

    screen->forceClose();
    EXPECT_FALSE(title.isScrolling());
    EXPECT_FALSE(title.isMoving());
    EXPECT_EQ(title.scrollOffset(), 0);
}

TEST_F(AudioPlayerScreenTest, TheVolumeControlSetsTheLoudness) {
    show("Band", "Song");
    ASSERT_TRUE(screen->volumeSlider);
    EXPECT_EQ(screen->volumeSlider->superview(), screen->volumeView);
    screen->volumeSlider->setValue(0.25);
    screen->volumeSlider->sendActionsForControlEvents(ui::ControlEventValueChanged);
    EXPECT_FLOAT_EQ(media::OutputVolume::level(), 0.25f);
    short samples[] = {4000, -8000, 0};
    media::OutputVolume::apply(samples, 3);
    EXPECT_EQ(samples[0], 1000);
    EXPECT_EQ(samples[1], -2000);
    EXPECT_EQ(samples[2], 0);

    // Out of range or not a number: kept within silent and full, or left alone.
    media::OutputVolume::setLevel(3);
    EXPECT_FLOAT_EQ(media::OutputVolume::level(), 1.0f);
    media::OutputVolume::setLevel(std::nanf(""));
    EXPECT_FLOAT_EQ(media::OutputVolume::level(), 1.0f);
}

// The position slider carries the highlight that shows over its thumb while it is held.
TEST_F(AudioPlayerScreenTest, TheSliderHighlightSitsOverTheThumb) {
    auto& slider = *screen->songSlider;
    auto highlight = slider.highLightButton();
    ASSERT_TRUE(highlight);
    EXPECT_EQ(highlight->superview().get(), &slider);
    EXPECT_DOUBLE_EQ(highlight->alpha(), 0);
    EXPECT_FALSE(highlight->backgroundImageForState(ui::ControlStateNormal).isNull());
    slider.setValue(0.7);
    slider.setNeedsLayout();
    slider.layoutIfNeeded();
    const ui::Rect thumb = slider.thumbRectForBoundsTrackRectValue(slider.bounds(), slider.trackRectForBounds(slider.bounds()), 0.7);
    EXPECT_NEAR(highlight->frame().midX(), thumb.midX(), 0.5);
    EXPECT_NEAR(highlight->frame().midY(), thumb.midY(), 0.5);
}

// The lyrics fade out over 20 points at their top and bottom, at every height a turn gives the
// panel; a long title fades out at the edge it runs past (10 points), the start at rest shows whole.
TEST_F(AudioPlayerScreenTest, LyricsAndALongTitleFadeAtTheirEdges) {
    screen->showLyrics("Line one\nLine two\nLine three");
    auto& panel = *screen->lyricContainerView;
    ASSERT_FALSE(panel.isHidden());
    for (double height : {320.0, 85.0}) {
        SCOPED_TRACE(height);
        panel.setFrame({0, 131, 320, height});
        screen->applyGradientMaskForFadeLength(20);
        const gfx::Image shot = ui::snapshotImage(panel, 1);
        const int h = int(height);
        const double full = shot.pixel(300, h / 2).a;  // the panel's own dimming, unfaded
        EXPECT_NEAR(full, 0.6, 0.02);
        EXPECT_LT(shot.pixel(300, 0).a, 0.05);
        EXPECT_NEAR(shot.pixel(300, 10).a, full / 2, 0.05);
        EXPECT_NEAR(shot.pixel(300, 21).a, full, 0.02);
        EXPECT_NEAR(shot.pixel(300, h - 22).a, full, 0.02);
        EXPECT_NEAR(shot.pixel(300, h - 10).a, full / 2, 0.05);
        EXPECT_LT(shot.pixel(300, h - 1).a, 0.05);
    }
    screen->applyGradientMaskForFadeLength(0);
    EXPECT_NEAR(ui::snapshotImage(panel, 1).pixel(300, 0).a, 0.6, 0.02);

    // The title: ink in the right-hand 3 points, with and without the fade.
    auto& title = *screen->titleLabel;
    title.setText("A band with a remarkably long name indeed - and a song title that goes on and on");
    ASSERT_TRUE(title.needsScrolling());
    EXPECT_EQ(title.fadeLength(), 10);
    auto ink = [&](int from, int to) {
        const gfx::Image shot = ui::snapshotImage(title, 1);
        double sum = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < shot.pixelHeight(); ++y) sum += shot.pixel(x, y).a;
        return sum;
    };
    const int w = int(title.bounds().width());
    const double fadedRight = ink(w - 3, w), fadedLeft = ink(0, 10);
    title.setFadeLength(0);
    const double sharpRight = ink(w - 3, w), sharpLeft = ink(0, 10);
    ASSERT_GT(sharpRight, 1);
    EXPECT_LT(fadedRight, sharpRight / 4);
    EXPECT_NEAR(fadedLeft, sharpLeft, 0.02 * sharpLeft + 0.05);  // resting at its start: the start shows whole
}

}  // namespace
