// The panes' geometry driven by synthetic pan streams: positions for one to four panes, the
// half-speed drag, the role shifts, every snap with its bounce, close-all and rotation.
#include <gtest/gtest.h>

#include <vector>

#include "shell/PaneStackModel.h"

namespace {

constexpr double C = PaneStackModel::kCollapsed;
constexpr double kPortraitW = 480, kLandscapeW = 736, kH = 1004;

using State = PaneStackModel::PanState;

PaneStackModel stackOf(int n, double w = kPortraitW) {
    PaneStackModel m(w, kH);
    for (int i = 0; i < n; ++i) m.append(480, m.count() ? std::optional<double>(m.panes().back().right()) : std::nullopt);
    return m;
}

std::vector<double> xs(const PaneStackModel& m) {
    std::vector<double> out;
    for (const auto& p : m.panes()) out.push_back(p.x);
    return out;
}

// A finger that goes down at x 300 and moves through the given offsets; the last one lifts.
PaneStackModel::PanResult drag(PaneStackModel& m, std::vector<double> offsets, double start = 300) {
    m.pan(State::Began, 0, start);
    PaneStackModel::PanResult last;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        last = m.pan(i + 1 == offsets.size() ? State::Ended : State::Changed, offsets[i], start + offsets[i]);
    return last;
}

std::vector<PaneStackModel::Bounce> bouncesAfter(PaneStackModel& m, const PaneStackModel::PanResult& r) {
    EXPECT_TRUE(r.move && r.move->bounceBack);
    return r.move ? m.bounceBack(r.move->identifier, true).bounces : std::vector<PaneStackModel::Bounce>{};
}

TEST(PaneStackModel, PositionsForOneToFourPanesInBothOrientations) {
    struct Case {
        int n;
        double w;
        std::vector<double> x;
        std::vector<bool> hidden;
    };
    const Case cases[] = {
        {1, kPortraitW, {0}, {false}},
        {2, kPortraitW, {C, 0}, {false, false}},
        {2, kLandscapeW, {C, 256}, {false, false}},
        {3, kPortraitW, {C, C, 0}, {false, false, false}},
        {3, kLandscapeW, {C, C, 256}, {false, false, false}},
        {4, kLandscapeW, {C, C, C, 256}, {true, false, false, false}},
    };
    for (const auto& c : cases) {
        auto m = stackOf(c.n, c.w);
        EXPECT_EQ(xs(m), c.x) << c.n << " panes in " << c.w;
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(m.panes()[i].hidden, c.hidden[i]) << c.n << " pane " << i;
        EXPECT_EQ(m.right(), c.n - 1 >= 1 ? c.n - 1 : -1);
        EXPECT_EQ(m.left(), c.n >= 2 ? c.n - 2 : 0);
        EXPECT_EQ(m.left2(), c.n >= 3 ? c.n - 3 : -1);
    }
}

TEST(PaneStackModel, ThreeOrMoreAnimateWithTheUnnamedCallbackAndTwoDoNot) {
    PaneStackModel m(kPortraitW, kH);
    EXPECT_FALSE(m.append(480, std::nullopt));
    auto two = m.append(480, 480.0);
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->bounceBack);
    auto three = m.append(480, 480.0);
    ASSERT_TRUE(three);
    EXPECT_TRUE(three->bounceBack);
    EXPECT_TRUE(three->identifier.empty());
    EXPECT_TRUE(m.bounceBack(three->identifier, true).bounces.empty());
}

TEST(PaneStackModel, PopBackToOnePaneLeavesItWhereItWas) {
    auto m = stackOf(3);
    m.popLast();
    EXPECT_EQ(xs(m), (std::vector<double>{C, 0}));
    m.popLast();
    EXPECT_EQ(xs(m), (std::vector<double>{C}));
    EXPECT_EQ(m.left(), 0);
    EXPECT_EQ(m.right(), -1);
    m.popLast();
    EXPECT_FALSE(m.popLast());  // empty: nothing happens
}

TEST(PaneStackModel, ANewStackForgetsEverythingAndStartsAtZero) {
    auto m = stackOf(4);
    m.startStack();
    m.append(480, 288.0);  // the menu invokes: its edge does not count for the first pane
    EXPECT_EQ(xs(m), (std::vector<double>{0}));
}

TEST(PaneStackModel, PanesMoveHalfAsFarAsTheFinger) {
    auto m = stackOf(1);
    m.pan(State::Began, 0, 100);
    m.pan(State::Changed, 100, 200);
    EXPECT_EQ(m.panes()[0].x, 50);
    // The finger turns: the drag goes on from where the pane is, still at half speed.
    m.pan(State::Changed, 60, 160);
    EXPECT_EQ(m.panes()[0].x, 50);
    m.pan(State::Changed, 40, 140);
    EXPECT_EQ(m.panes()[0].x, 40);
    EXPECT_EQ(m.dragDirection(), PaneStackModel::Direction::Left);
}

TEST(PaneStackModel, ShortDragRightSnapsRightPaneToTheCollapsedLeftAndBouncesBoth) {
    auto m = stackOf(2);
    auto r = drag(m, {100, 200});  // R reaches 100, still left of 240
    ASSERT_TRUE(r.move);
    EXPECT_EQ(r.move->identifier, "RIGHT-WITH-RIGHT");
    EXPECT_EQ(r.move->duration, 0.2);
    EXPECT_EQ(xs(m), (std::vector<double>{C, 256}));
    auto b = bouncesAfter(m, r);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].pane, 0);
    EXPECT_EQ(b[0].key, "bounceAnimationLeft");
    EXPECT_EQ(b[0].distance, 10);
    EXPECT_EQ(b[1].pane, 1);
    EXPECT_EQ(b[1].key, "bounceAnimationRight");
    EXPECT_EQ(m.dragDirection(), PaneStackModel::Direction::None);
    EXPECT_EQ(m.lastTouchPoint(), -1);
}

TEST(PaneStackModel, LastPaneSlidesOverTheCollapsedOneAndSnapsBack) {
    auto m = stackOf(2);
    m.pan(State::Began, 0, 600);
    m.pan(State::Changed, -600, 0);
    EXPECT_EQ(xs(m), (std::vector<double>{C, C}));  // stops at the collapsed position
    auto r = m.pan(State::Ended, -600, 0);
    ASSERT_TRUE(r.move);
    EXPECT_EQ(r.move->identifier, "RIGHT-WITH-RIGHT");
    EXPECT_EQ(xs(m), (std::vector<double>{C, 0}));
    auto b = bouncesAfter(m, r);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[1].distance, 10);
}

TEST(PaneStackModel, RolesShiftRightWhenTheRightPaneLeavesAndLeftWhenTheFingerTurns) {
    auto m = stackOf(3);  // L2 0, L 1, R 2
    m.pan(State::Began, 0, 0);
    for (double t = 20; t <= 1000; t += 20) m.pan(State::Changed, t, t);
    // Pane 2 left the view; pane 1 is the right pane, pane 0 the left one.
    EXPECT_EQ(m.left(), 0);
    EXPECT_EQ(m.right(), 1);
    EXPECT_EQ(m.right2(), 2);
    EXPECT_EQ(m.left2(), -1);
    // Drag back left until the left pane collapses again: the first leftward movement past it
    // hands the left role to pane 1 and brings pane 2 in as the right pane.
    for (double t = 980; t >= 500; t -= 20) m.pan(State::Changed, t, t);
    EXPECT_EQ(m.left2(), 0);
    EXPECT_EQ(m.left(), 1);
    EXPECT_EQ(m.right(), 2);
    EXPECT_EQ(m.panes()[1].x, C);
    EXPECT_EQ(m.panes()[2].x, 256);  // attached to the collapsed left pane's right edge
    EXPECT_FALSE(m.panes()[2].hidden);
}

TEST(PaneStackModel, TheFirstPaneLeftHalfOutSnapsToTheNearerRest) {
    // Landscape, two panes: pulled right the first pane comes out of its collapsed place; a
    // turn to the left ends the drag going left, and it snaps without a bounce.
    struct Case {
        double pull;
        std::vector<double> rest;
    };
    for (auto c : {Case{300, {C, 256}}, Case{600, {0, 480}}}) {
        auto m = stackOf(2, kLandscapeW);
        auto r = drag(m, {c.pull, c.pull - 40});
        ASSERT_TRUE(r.move) << c.pull;
        EXPECT_EQ(r.move->identifier, "") << c.pull;
        EXPECT_EQ(xs(m), c.rest) << c.pull;
    }
}

TEST(PaneStackModel, LeftWithRightSnapCollapsesTheLeftPaneAndBouncesTheRight) {
    auto m = stackOf(3, kLandscapeW);  // 0:C 1:C 2:256
    auto r = drag(m, {300, 260});      // pane 1 out to -74, then a turn to the left
    ASSERT_TRUE(r.move);
    EXPECT_EQ(r.move->identifier, "LEFT-WITH-RIGHT");
    EXPECT_EQ(xs(m), (std::vector<double>{C, C, 256}));
    auto b = bouncesAfter(m, r);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].pane, 2);
    EXPECT_EQ(b[0].key, "bounceAnimation");
    EXPECT_EQ(b[0].distance, -10);
}

TEST(PaneStackModel, RightWithLeftSnapShiftsTheRolesOnItsBounce) {
    auto m = stackOf(3, kLandscapeW);  // 0:C 1:C 2:256
    auto r = drag(m, {0, 300, 600});   // R attached at 256 first, then both move right
    ASSERT_TRUE(r.move);
    EXPECT_EQ(r.move->identifier, "RIGHT-WITH-LEFT");
    EXPECT_EQ(m.panes()[2].x, kLandscapeW);  // the right pane leaves the view
    EXPECT_EQ(m.panes()[1].x, kLandscapeW - 480);
    auto bounce = m.bounceBack(r.move->identifier, true);
    EXPECT_TRUE(bounce.arrangeLater);
    ASSERT_GE(bounce.bounces.size(), 2u);
    EXPECT_EQ(bounce.bounces[1].key, "bounceAnimationviewAtLeft2");
    EXPECT_EQ(m.left(), 0);
    EXPECT_EQ(m.right(), 1);
    EXPECT_EQ(m.right2(), 2);
}

TEST(PaneStackModel, AnInterruptedSnapDoesNotBounce) {
    auto m = stackOf(2);
    auto r = drag(m, {100, 200});
    ASSERT_TRUE(r.move);
    auto b = m.bounceBack(r.move->identifier, false);
    EXPECT_FALSE(b.played);
    EXPECT_TRUE(b.bounces.empty());
    // A drag under way also keeps a finished snap from bouncing.
    m.pan(State::Began, 0, 10);
    m.pan(State::Changed, 10, 20);
    EXPECT_FALSE(m.bounceBack("RIGHT-WITH-RIGHT", true).played);
}

TEST(PaneStackModel, PullingTheFirstPaneFarRightClosesTheOthers) {
    struct Case {
        double pull;
        std::size_t left;
    };
    // With two panes in landscape the first pane sits at C; it reaches x 279 or 280.
    for (auto c : {Case{1006, 2}, Case{1008, 1}}) {
        auto m = stackOf(2, kLandscapeW);
        auto r = drag(m, {c.pull / 2, c.pull});
        EXPECT_EQ(m.count(), c.left) << c.pull;
        EXPECT_EQ(r.closedPanes, c.left == 1 ? 1 : 0);
        EXPECT_EQ(m.panes()[0].x, 0);
        if (c.left == 1) {
            EXPECT_EQ(m.right(), -1);
            EXPECT_EQ(m.viewXPosition(), kLandscapeW - 480);
        }
    }
}

TEST(PaneStackModel, CancelledOrStillDragsDoNotSnap) {
    auto m = stackOf(2);
    m.pan(State::Began, 0, 100);
    m.pan(State::Changed, 100, 200);
    auto cancelled = m.pan(State::Cancelled, 100, 200);
    EXPECT_FALSE(cancelled.move);
    EXPECT_EQ(m.dragDirection(), PaneStackModel::Direction::Right);  // kept until a drag ends
    auto still = stackOf(2);
    EXPECT_FALSE(drag(still, {0}).move);
}

TEST(PaneStackModel, MarkersShowHowManyPanesAreCollapsed) {
    auto m = stackOf(3);  // L index 1 at C: c = 2
    m.arrangeVerticalBar();
    EXPECT_FALSE(m.marker2Hidden());
    EXPECT_TRUE(m.marker1Hidden());
    m.append(480, 480.0);  // L index 2 at C: c = 3
    m.arrangeVerticalBar();
    EXPECT_FALSE(m.marker1Hidden());
    auto two = stackOf(2);
    two.arrangeVerticalBar();
    EXPECT_TRUE(two.marker1Hidden() && two.marker2Hidden());
}

TEST(PaneStackModel, RotationPlacesTheRightPaneAtTheEdgeAndHidesPanesBeyondIt) {
    auto m = stackOf(3, kPortraitW);
    m.rotate(kLandscapeW, 748);
    EXPECT_EQ(xs(m), (std::vector<double>{C, C, 256}));
    // After a right role shift the pane past the right one sits beyond the edge, hidden.
    auto s = stackOf(3, kLandscapeW);
    drag(s, {0, 300, 600});
    s.bounceBack("RIGHT-WITH-LEFT", true);
    s.rotate(kPortraitW, kH);
    EXPECT_EQ(s.panes()[2].x, kPortraitW);
    EXPECT_TRUE(s.panes()[2].hidden);
    EXPECT_EQ(s.panes()[1].x, 0);
    EXPECT_EQ(s.panes()[0].x, C);
}

}  // namespace
