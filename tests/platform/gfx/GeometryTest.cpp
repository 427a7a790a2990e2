#include <gtest/gtest.h>

#include <numbers>

#include "platform/gfx/Geometry.h"

using namespace gfx;

TEST(Geometry, RectIntersectionUnionAndContainment) {
    Rect a{0, 0, 10, 10}, b{5, 5, 10, 10}, far{20, 20, 1, 1};
    EXPECT_EQ(a.intersection(b), (Rect{5, 5, 5, 5}));
    EXPECT_EQ(a.intersection(far), Rect{});
    EXPECT_FALSE(a.intersects(Rect{10, 0, 5, 5}));  // touching edges do not overlap
    EXPECT_EQ(a.unionWith(b), (Rect{0, 0, 15, 15}));
    EXPECT_EQ(Rect{}.unionWith(b), b);
    EXPECT_TRUE(a.contains({0, 0}));
    EXPECT_FALSE(a.contains({10, 5}));
    EXPECT_EQ((Rect{10, 10, -4, -6}).standardized(), (Rect{6, 4, 4, 6}));
    EXPECT_EQ((Rect{0.5, 0.2, 1, 1}).integral(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(a.inset(EdgeInsets{1, 2, 3, 4}), (Rect{2, 1, 4, 6}));
}

TEST(Geometry, TransformsComposeInOrderAndInvert) {
    // Scale first, then move: (1, 1) -> (2, 2) -> (12, 2).
    AffineTransform t = AffineTransform::scaling(2, 2).concat(AffineTransform::translation(10, 0));
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 2}));
    // translated() applies the translation before the existing transform.
    EXPECT_EQ(AffineTransform::scaling(2, 2).translated(10, 0).apply(Point{1, 1}), (Point{22, 2}));
    Point back = t.inverted().apply(Point{12, 2});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    EXPECT_TRUE(AffineTransform::scaling(0, 1).inverted().isIdentity());

    Rect r = AffineTransform::rotation(std::numbers::pi / 2).apply(Rect{0, 0, 4, 2});
    EXPECT_NEAR(r.x(), -2, 1e-12);
    EXPECT_NEAR(r.width(), 2, 1e-12);
    EXPECT_NEAR(r.height(), 4, 1e-12);
}
