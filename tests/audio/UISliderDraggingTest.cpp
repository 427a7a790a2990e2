// The scrubbing slider: speed bands by the finger's distance from the grab line, the pull back
// towards the sideways movement, the release event and the thumb highlight.
#include "audio/UISliderDragging.h"

#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Window.h"

namespace {

class UISliderDraggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setManualClock(true);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        for (const char* name : {kSongSliderThumbPressed, kSongSliderThumbReleased})
            core::NotificationCenter::defaultCenter().addObserver(
                this, name, [this, name](const core::Notification&) { events.push_back(name); });
    }
    void TearDown() override {
        loop.advance(1);
        core::NotificationCenter::defaultCenter().removeObserver(this);
        loop.setManualClock(false);
    }
    // A 0...100 slider whose track is 200 points wide; its thumb starts at value 50.
    std::shared_ptr<UISliderDragging> addSlider(std::shared_ptr<UISliderDragging> slider = nullptr) {
        if (!slider) slider = std::make_shared<UISliderDragging>(ui::Rect{0, 100, 300, 23});
        double extra = slider->bounds().width() - slider->trackRectForBounds(slider->bounds()).width();
        slider->setFrame(ui::Rect{10, 100, 200 + extra, 23});
        slider->setMaximumValue(100);
        slider->setValue(50);
        slider->addTargetActionForControlEvents([this](ui::Control&, ui::ControlEvents) { ++changes; },
                                                ui::ControlEventValueChanged);
        window->addSubview(slider);
        return slider;
    }
    // The thumb's centre in window coordinates.
    ui::Point thumb(const UISliderDragging& s) {
        auto r = s.thumbRectForBoundsTrackRectValue(s.bounds(), s.trackRectForBounds(s.bounds()), s.value());
        return {r.midX() + s.frame().x(), r.midY() + s.frame().y()};
    }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> events;
    int changes = 0;
};

TEST(UISliderDraggingBands, FirstPositionAboveTheDistanceNamesTheBand) {
    auto positions = UISliderDragging::defaultScrubbingSpeedChangePositions();
    struct Case {
        float offset;
        std::optional<std::size_t> index;
    };
    for (Case c : {Case{0, 1}, Case{49.9f, 1}, Case{50, 2}, Case{100, 3}, Case{149, 3}, Case{150, std::nullopt}})
        EXPECT_EQ(UISliderDragging::indexOfLowerScrubbingSpeedForOffset(positions, c.offset), c.index) << c.offset;
}

TEST_F(UISliderDraggingTest, SpeedDropsWithDistanceAndReleaseRestoresIt) {
    auto slider = addSlider();
    ui::Point start = thumb(*slider);
    window->touchDown(1, start);
    EXPECT_TRUE(slider->isDragging());
    EXPECT_EQ(events, std::vector<std::string>{kSongSliderThumbPressed});
    ASSERT_EQ(slider->value(), 50);  // grabbed on the thumb: no jump
    changes = 0;

    struct Step {
        double dy;
        float speed;
    };
    // Exactly 50, 100 and 150 points away already take the slower band.
    for (Step s : {Step{30, 1.0f}, Step{50, 0.5f}, Step{-100, 0.25f}, Step{150, 0.1f}, Step{400, 0.1f}}) {
        window->touchMove(1, {start.x, start.y + s.dy});
        EXPECT_FLOAT_EQ(slider->scrubbingSpeed(), s.speed) << s.dy;
    }
    window->touchMove(1, {start.x, start.y + 60});
    double before = slider->value();
    float realBefore = slider->realPositionValue();
    window->touchMove(1, {start.x + 10, start.y + 60});  // sideways only, 60 points away
    EXPECT_FLOAT_EQ(slider->realPositionValue() - realBefore, 5.0f);
    EXPECT_NEAR(slider->value() - before, 2.5, 1e-4);

    changes = 0;
    window->touchUp(1, {start.x + 10, start.y + 60});
    EXPECT_FALSE(slider->isDragging());
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(slider->scrubbingSpeed(), 1.0f);
    EXPECT_EQ(events.back(), kSongSliderThumbReleased);
}

TEST_F(UISliderDraggingTest, MovingBackTowardsTheLineClosesTheGap) {
    auto slider = addSlider();
    ui::Point start = thumb(*slider);
    window->touchDown(1, start);
    window->touchMove(1, {start.x, start.y + 160});
    window->touchMove(1, {start.x + 40, start.y + 160});  // +20 at full speed, +2 at 0.1
    double gap = slider->realPositionValue() - slider->value();
    ASSERT_NEAR(gap, 18, 1e-3);
    double lastGap = gap;
    for (double dy : {120.0, 60.0, 10.0}) {
        window->touchMove(1, {start.x + 40, start.y + dy});
        double g = slider->realPositionValue() - slider->value();
        EXPECT_NEAR(g, lastGap - lastGap / (dy + 1), 1e-3) << dy;
        lastGap = g;
    }
    // A release with no change still sends one value-changed event.
    changes = 0;
    window->touchUp(1, {start.x + 40, start.y + 10});
    EXPECT_EQ(changes, 1);
}

TEST_F(UISliderDraggingTest, StoredBandsAndTheHighlightButton) {
    struct Root : core::Archivable {
        std::string archiveClassName() const override { return "UISliderDragging"; }
        void encodeWithArchiver(core::Archiver& a) const override {
            a.encodeJson("scrubbingSpeeds", nlohmann::json::array({1.0, 0.2}));
            a.encodeJson("scrubbingSpeedChangePositions", nlohmann::json::array({0, 30}));
        }
    } root;
    auto coder = core::Unarchiver::fromData(core::Archiver::archivedDataWithRootObject(root));
    ASSERT_TRUE(coder);
    auto slider = addSlider(UISliderDragging::initWithCoder(ui::Rect{0, 0, 100, 23}, *coder));
    EXPECT_EQ(slider->scrubbingSpeeds(), (std::vector<float>{1.0f, 0.2f}));
    ASSERT_TRUE(slider->highLightButton());
    EXPECT_EQ(slider->highLightButton()->frame(), (ui::Rect{-12, -12, 44, 44}));
    EXPECT_EQ(slider->highLightButton()->alpha(), 0);
    EXPECT_FALSE(slider->clipsToBounds());

    ui::Point start = thumb(*slider);
    window->touchDown(1, start);
    EXPECT_EQ(slider->highLightButton()->alpha(), 1);
    window->touchMove(1, {start.x, start.y + 30});
    EXPECT_FLOAT_EQ(slider->scrubbingSpeed(), 0.2f);
    window->touchUp(1, {start.x, start.y + 30});
    EXPECT_EQ(slider->highLightButton()->alpha(), 0);

    // Unusable stored bands fall back to the defaults; a slider made in code has no highlight.
    EXPECT_FALSE(slider->setScrubbingSpeedsAndChangePositions({1, 0.5f}, {0}));
    auto plain = addSlider();
    EXPECT_EQ(plain->highLightButton(), nullptr);
    EXPECT_EQ(plain->scrubbingSpeeds(), UISliderDragging::defaultScrubbingSpeeds());
    window->touchDown(1, thumb(*plain));
    window->touchUp(1, thumb(*plain));
}

}  // namespace
