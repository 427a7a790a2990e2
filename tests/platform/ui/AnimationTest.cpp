#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

using namespace ui;

namespace {

class Animation : public ::testing::Test {
protected:
    void SetUp() override { core::RunLoop::main().setManualClock(true); }
    void TearDown() override { View::setAnimationsEnabled(true); }
    core::RunLoop& loop = core::RunLoop::main();
};

}  // namespace

TEST_F(Animation, ValuesChangeAtOnceAndTheCompletionWaitsForTheDuration) {
    auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
    std::vector<bool> done;
    View::animateWithDurationDelayOptionsAnimationsCompletion(
        0.3, 0.2, 0, [&] { v->setAlpha(0.5); }, [&](bool finished) { done.push_back(finished); });
    EXPECT_EQ(v->alpha(), 0.5);
    loop.advance(0.49);
    EXPECT_TRUE(done.empty());
    loop.advance(0.02);
    EXPECT_EQ(done, std::vector<bool>{true});
}

TEST_F(Animation, SwitchedOffAnimationsCompleteOnTheNextTurn) {
    View::setAnimationsEnabled(false);
    int calls = 0;
    View::animateWithDurationAnimationsCompletion(5, [] {}, [&](bool finished) { calls += finished; });
    EXPECT_EQ(calls, 0);  // never inside the caller's own code
    loop.advance(0);
    EXPECT_EQ(calls, 1);
}

TEST_F(Animation, RemovingAnimationsEndsThemUnfinished) {
    auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
    auto other = std::make_shared<View>(Rect{0, 0, 10, 10});
    std::vector<bool> done;
    View::animateWithDurationAnimationsCompletion(1, [&] { v->setCenter({50, 50}); },
                                                  [&](bool finished) { done.push_back(finished); });
    other->removeAllAnimations();  // did not take part
    loop.advance(0.1);
    EXPECT_TRUE(done.empty());
    v->removeAllAnimations();
    loop.advance(0);
    EXPECT_EQ(done, std::vector<bool>{false});
    loop.advance(2);
    EXPECT_EQ(done, std::vector<bool>{false});  // and never again

    // The older begin/commit form.
    View::beginAnimationsContext("slide");
    View::setAnimationDuration(0.4);
    View::setAnimationDidStopBlock([&](bool finished) { done.push_back(finished); });
    v->setFrame({0, 0, 20, 20});
    View::commitAnimations();
    EXPECT_EQ(v->frame(), (Rect{0, 0, 20, 20}));
    loop.advance(0.4);
    EXPECT_EQ(done, (std::vector<bool>{false, true}));
}

TEST_F(Animation, KeyedAnimationReportsItsStop) {
    auto v = std::make_shared<View>(Rect{0, 0, 10, 10});
    std::vector<bool> stops;
    BasicAnimation shake;
    shake.keyPath = "position.x";
    shake.fromValue = 0;
    shake.toValue = 10;
    shake.duration = 0.1;
    shake.autoreverses = true;
    shake.repeatCount = 2;
    shake.didStop = [&](bool finished) { stops.push_back(finished); };
    EXPECT_NEAR(shake.valueAt(0.05), 5, 1e-9);
    EXPECT_NEAR(shake.valueAt(0.15), 5, 1e-9);
    v->addAnimationForKey(shake, "shake");
    ASSERT_NE(v->animationForKey("shake"), nullptr);
    loop.advance(0.39);
    EXPECT_TRUE(stops.empty());
    loop.advance(0.02);
    EXPECT_EQ(stops, std::vector<bool>{true});
    EXPECT_EQ(v->animationForKey("shake"), nullptr);

    // Replaced by a new one under the same key, the first stops unfinished.
    v->addAnimationForKey(shake, "shake");
    v->addAnimationForKey(shake, "shake");
    loop.advance(0);
    EXPECT_EQ(stops, (std::vector<bool>{true, false}));
    v->removeAllAnimations();
    loop.advance(1);
    EXPECT_EQ(stops, (std::vector<bool>{true, false, false}));
}
