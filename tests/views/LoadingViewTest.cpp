#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/views/OverlayTestSupport.h"
#include "views/LoadingView.h"

namespace {

using LoadingViewTest = OverlayTest;

TEST_F(LoadingViewTest, ShowAndHideFadeTheWindowAtAlertLevel) {
    auto overlay = LoadingView::create();
    EXPECT_EQ(overlay->windowLevel(), ui::kWindowLevelAlert);
    EXPECT_EQ(overlay->alpha(), 0);
    EXPECT_FALSE(overlay->isShowed());

    overlay->show();
    EXPECT_TRUE(overlay->isShowed());
    EXPECT_EQ(overlay->alpha(), 1);
    overlay->show();  // a second show only fades in again
    EXPECT_TRUE(overlay->isShowed());

    overlay->hide();
    EXPECT_FALSE(overlay->isShowed());
    EXPECT_EQ(overlay->alpha(), 0);
}

TEST_F(LoadingViewTest, ProgressShowsWholePercentUpToAHundred) {
    struct Case {
        double fraction;
        const char* text;
    };
    for (Case c : {Case{0.005, "0%"}, Case{0.5, "50%"}, Case{0.999, "99%"}, Case{1.2, "100%"}}) {
        auto overlay = LoadingView::create();
        overlay->show();
        overlay->setProgress(c.fraction);
        EXPECT_FALSE(overlay->progressLabel->isHidden()) << c.fraction;
        EXPECT_EQ(overlay->progressLabel->text(), c.text) << c.fraction;
    }
}

TEST_F(LoadingViewTest, ZeroProgressChangesNothingAndShowHidesThePercentage) {
    auto overlay = LoadingView::create();
    overlay->show();
    overlay->setProgress(0);
    EXPECT_TRUE(overlay->progressLabel->isHidden());

    overlay->setProgress(0.4);
    overlay->setProgress(0);
    EXPECT_EQ(overlay->progressLabel->text(), "40%");
    EXPECT_FALSE(overlay->progressLabel->isHidden());

    overlay->show();  // the next blocking operation starts without a stale figure
    EXPECT_TRUE(overlay->progressLabel->isHidden());
}

TEST_F(LoadingViewTest, BoxStaysCentredWhenTheInterfaceTurns) {
    auto overlay = LoadingView::create();
    overlay->makeKeyAndVisible();
    EXPECT_EQ(overlay->loadingBackground->center(), (ui::Point{160, 240}));

    turn(core::Orientation::LandscapeLeft);
    EXPECT_EQ(overlay->frame(), (ui::Rect{0, 0, 480, 320}));
    EXPECT_EQ(overlay->view->bounds().size, (ui::Size{480, 320}));
    EXPECT_EQ(overlay->loadingBackground->center(), (ui::Point{240, 160}));
    turn(core::Orientation::Portrait);
    EXPECT_EQ(overlay->loadingBackground->center(), (ui::Point{160, 240}));
}

TEST_F(LoadingViewTest, BecomingKeyHandsTheKeyBackToTheMainWindow) {
    auto main = std::make_shared<ui::Window>();
    main->makeKeyAndVisible();
    auto overlay = LoadingView::create();
    overlay->makeKeyAndVisible();
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_TRUE(main->isKeyWindow());
}

}  // namespace

namespace {

// Two overlays made key one after the other before any main window shows (as at start-up)
// settle without handing the key back and forth.
TEST_F(LoadingViewTest, OverlaysMadeKeyBeforeTheMainWindowSettle) {
    auto first = LoadingView::create();
    auto second = LoadingView::create();
    first->makeKeyAndVisible();
    second->makeKeyAndVisible();
    EXPECT_TRUE(first->isKeyWindow());
    auto main = std::make_shared<ui::Window>();
    main->makeKeyAndVisible();
    EXPECT_TRUE(main->isKeyWindow());
}

}  // namespace
