#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/Snapshot.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

void expectRect(const Rect& expected, const Rect& actual) {
    EXPECT_NEAR(expected.x(), actual.x(), 1e-9);
    EXPECT_NEAR(expected.y(), actual.y(), 1e-9);
    EXPECT_NEAR(expected.width(), actual.width(), 1e-9);
    EXPECT_NEAR(expected.height(), actual.height(), 1e-9);
}

}  // namespace

// A 300 x 200 superview grows to 400 x 300; each child starts at (20, 30, 100, 40).
TEST(View, AutoresizingFollowsTheSuperviewsNewSize) {
    struct Case {
        unsigned mask;
        Rect expected;
    };
    const Case cases[] = {
        {AutoresizingNone, {20, 30, 100, 40}},
        {AutoresizingFlexibleWidth, {20, 30, 200, 40}},
        {AutoresizingFlexibleLeftMargin, {120, 30, 100, 40}},
        // Margins of 20 and 180 share the 100 points in proportion.
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, {30, 30, 100, 40}},
        {AutoresizingFlexibleWidth | AutoresizingFlexibleHeight, {20, 30, 200, 140}},
        {AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin, {20, 48.75, 100, 40}},
        {AutoresizingFlexibleTopMargin | AutoresizingFlexibleHeight, {20, 72.8571428571, 100, 97.1428571429}},
    };
    auto parent = std::make_shared<View>(Rect{0, 0, 300, 200});
    std::vector<std::shared_ptr<View>> children;
    for (auto& c : cases) {
        auto v = std::make_shared<View>(Rect{20, 30, 100, 40});
        v->setAutoresizingMask(c.mask);
        parent->addSubview(v);
        children.push_back(v);
    }
    parent->setFrame({0, 0, 400, 300});
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        Rect f = children[i]->frame();
        EXPECT_NEAR(cases[i].expected.x(), f.x(), 1e-6);
        EXPECT_NEAR(cases[i].expected.y(), f.y(), 1e-6);
        EXPECT_NEAR(cases[i].expected.width(), f.width(), 1e-6);
        EXPECT_NEAR(cases[i].expected.height(), f.height(), 1e-6);
    }

    // Nothing moves when autoresizing of subviews is off.
    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 100, 100});
    expectRect({20, 30, 200, 40}, children[1]->frame());
}

TEST(View, HitTestingFollowsATurnedView) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    // A table turned by pi, as chat lists are: its top left is drawn at the bottom right.
    auto turned = std::make_shared<View>(Rect{0, 0, 320, 400});
    turned->setTransform(AffineTransform::rotation(std::numbers::pi));
    root->addSubview(turned);
    auto corner = std::make_shared<View>(Rect{0, 0, 50, 50});
    turned->addSubview(corner);

    EXPECT_EQ(root->hitTest({300, 380}, nullptr), corner);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), turned);
    Point local = corner->convertPointFromView({300, 380}, root.get());
    EXPECT_NEAR(local.x, 20, 1e-9);
    EXPECT_NEAR(local.y, 20, 1e-9);
    expectRect({270, 350, 50, 50}, corner->convertRectToView(corner->bounds(), root.get()));

    // Hidden, transparent and non-interactive views let the point through.
    corner->setHidden(true);
    EXPECT_EQ(root->hitTest({300, 380}, nullptr), turned);
    corner->setHidden(false);
    corner->setAlpha(0);
    EXPECT_EQ(root->hitTest({300, 380}, nullptr), turned);
    corner->setAlpha(1);
    corner->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({300, 380}, nullptr), turned);
    turned->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({300, 380}, nullptr), root);
}

TEST(View, SubviewOrderAndTags) {
    auto root = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    a->setTag(1);
    c->setTag(3);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewBelowSubview(c, a.get());
    EXPECT_EQ(root->subviews(), (std::vector<ViewPtr>{c, a, b}));
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(root->subviews(), (std::vector<ViewPtr>{a, b, c}));
    root->sendSubviewToBack(b.get());
    EXPECT_EQ(root->subviews(), (std::vector<ViewPtr>{b, a, c}));
    root->insertSubviewAboveSubview(b, c.get());
    EXPECT_EQ(root->subviews(), (std::vector<ViewPtr>{a, c, b}));
    EXPECT_EQ(root->viewWithTag(3), c);
    // A view moved to another superview leaves the first; a cycle is refused.
    a->addSubview(c);
    EXPECT_EQ(root->subviews(), (std::vector<ViewPtr>{a, b}));
    c->addSubview(root);
    EXPECT_EQ(root->superview(), nullptr);
    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    EXPECT_TRUE(a->subviews().empty());
}

TEST(View, LayoutRunsOnceAfterASizeChange) {
    struct Counting : View {
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
    };
    auto v = std::make_shared<Counting>();
    v->setFrame({0, 0, 10, 10});
    v->layoutIfNeeded();
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    v->setFrame({5, 5, 10, 10});  // moved, same size
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 1);
    v->setFrame({5, 5, 20, 10});
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
}

// A pattern colour repeats its image over the whole background, from the bounds' origin.
TEST(View, PatternBackgroundRepeatsItsImage) {
    auto tileView = std::make_shared<View>(Rect{0, 0, 2, 1});
    auto red = std::make_shared<View>(Rect{0, 0, 1, 1});
    red->setBackgroundColor(gfx::Color::rgb255(255, 0, 0));
    auto blue = std::make_shared<View>(Rect{1, 0, 1, 1});
    blue->setBackgroundColor(gfx::Color::rgb255(0, 0, 255));
    tileView->addSubview(red);
    tileView->addSubview(blue);
    gfx::Image tile = snapshotImage(*tileView, 1);

    auto view = std::make_shared<View>(Rect{0, 0, 5, 2});
    view->setBackgroundColor(gfx::Color::white());
    view->setBackgroundPatternImage(tile);
    gfx::Image shot = snapshotImage(*view, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(shot.pixel(x, y), x % 2 ? gfx::Color::rgb255(0, 0, 255) : gfx::Color::rgb255(255, 0, 0));
        }
}

// A gradient mask fades the view and everything drawn inside it, along the direction it runs.
TEST(View, GradientMaskFadesTheWholeSubtree) {
    auto view = std::make_shared<View>(Rect{0, 0, 100, 10});
    auto child = std::make_shared<View>(Rect{0, 0, 100, 10});
    child->setBackgroundColor(gfx::Color::rgb255(255, 0, 0));
    view->addSubview(child);
    view->setGradientMask(View::GradientMask{{0, 0.5}, {1, 0.5}, {{0, 0}, {1, 1}}});
    gfx::Image shot = snapshotImage(*view, 1);
    EXPECT_LT(shot.pixel(0, 5).a, 0.02);
    EXPECT_NEAR(shot.pixel(50, 5).a, 0.5, 0.02);
    EXPECT_GT(shot.pixel(99, 5).a, 0.98);
    EXPECT_NEAR(shot.pixel(50, 5).r, 1, 0.02);  // the colour itself is kept, only its opacity fades
    view->setGradientMask(std::nullopt);
    EXPECT_EQ(snapshotImage(*view, 1).pixel(0, 5).a, 1);
}
