// A label too narrow for its text rests at its start, then moves left at its speed and comes
// round again after the gap; one whose text fits stands still and keeps no clock.
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/ScrollingLabel.h"
#include "platform/ui/TextRendering.h"

namespace {

class ScrollingLabelTest : public ::testing::Test {
protected:
    void SetUp() override { core::RunLoop::main().setManualClock(true); }
    void TearDown() override {
        label.reset();
        core::RunLoop::main().setManualClock(false);
    }
    static void run(double seconds) {
        auto& loop = core::RunLoop::main();
        for (double t = 0; t < seconds - 1e-9; t += 0.01) loop.advance(0.01);
    }
    std::shared_ptr<ui::ScrollingLabel> label = std::make_shared<ui::ScrollingLabel>(ui::Rect{0, 0, 100, 20});
};

TEST_F(ScrollingLabelTest, OnlyTextThatDoesNotFitMovesAndComesRound) {
    label->setText("Hi");
    label->setScrollSpeed(100);
    label->restartScrolling();
    EXPECT_TRUE(label->isScrolling());
    EXPECT_FALSE(label->isMoving());
    run(3);
    EXPECT_EQ(label->scrollOffset(), 0);

    label->setText("A title far too long for a label only a hundred points wide");
    label->restartScrolling();
    ASSERT_TRUE(label->isMoving());
    run(ui::ScrollingLabel::kRest - 0.1);
    EXPECT_EQ(label->scrollOffset(), 0);  // resting at its start
    run(0.6);
    const double moved = label->scrollOffset();
    EXPECT_GT(moved, 0);
    run(0.5);
    EXPECT_NEAR(label->scrollOffset() - moved, 50, 5);
    // Past its end and the gap it starts over.
    const double lap = ui::text::lineWidth(label->text(), label->font()) + ui::ScrollingLabel::kGap;
    run(lap / 100);
    EXPECT_LT(label->scrollOffset(), lap);

    label->stopScrolling();
    EXPECT_FALSE(label->isMoving());
    EXPECT_EQ(label->scrollOffset(), 0);
}

}  // namespace
