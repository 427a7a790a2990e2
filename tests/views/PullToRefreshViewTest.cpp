#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/views/TimeTestSupport.h"
#include "views/PullToRefreshView.h"

namespace {

class PullToRefreshViewTest : public testsupport::FixedTimeTest {
protected:
    void SetUp() override {
        FixedTimeTest::SetUp();
        loop.setManualClock(true);
        core::Clock::setNow(at(2025, 6, 15, 16, 0));
    }
    void TearDown() override {
        loop.advance(5);
        ui::Application::sharedApplication().resetForTesting();
        FixedTimeTest::TearDown();
    }
    static bool shows(const ui::ImageView& view, const char* name) {
        return view.image().surface() == gfx::Image::named(name).surface();
    }

    core::RunLoop& loop = core::RunLoop::main();
};

// A list screen as every one drives its header.
struct ListScreen : ui::ScrollViewDelegate {
    std::shared_ptr<PullToRefreshView> header = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    double lastUpdate = 0;
    int reloads = 0;
    void scrollViewWillBeginDragging(ui::ScrollView&) override { header->scrollViewWillBeginDragging(lastUpdate); }
    void scrollViewDidScroll(ui::ScrollView& list) override { header->scrollViewDidScroll(list); }
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& list, bool) override {
        if (header->scrollViewDidEndDragging(list)) ++reloads;
    }
};

}  // namespace

TEST_F(PullToRefreshViewTest, StartsPullingWithTheArrowOfItsType) {
    struct Case {
        int type;
        const char* arrow;
        const char* text;
    };
    // Another type keeps the plain look.
    for (const Case& c : {Case{1, "Refresh_Down", "Pull down"}, Case{0, "Refresh_Up", "Pull up"},
                          Case{7, "Refresh_Down", "Pull down"}}) {
        auto header = PullToRefreshView::initWithType(c.type);
        EXPECT_EQ(header->currentType(), c.type);
        EXPECT_EQ(header->currentStatus(), PullToRefreshView::StatusPull);
        EXPECT_TRUE(shows(*header->arrowImage, c.arrow)) << c.type;
        EXPECT_EQ(header->messageLabel->text(), c.text);
        EXPECT_TRUE(header->timeLabel->isHidden());
        EXPECT_EQ(header->messageLabel->frame(), (ui::Rect{40, 19, 241, 21}));
        EXPECT_EQ(header->frame(), header->view->frame());
        EXPECT_EQ(header->backgroundColor(), gfx::Color::clear());
    }
}

TEST_F(PullToRefreshViewTest, StatesShowTheirTextArrowAndSpinner) {
    auto header = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    loop.advance(1);

    header->setStatus(PullToRefreshView::StatusRelease);
    EXPECT_EQ(header->messageLabel->text(), "Release");
    EXPECT_FALSE(header->arrowImage->isHidden());
    EXPECT_NE(header->arrowImage->animationForKey("flip"), nullptr);
    EXPECT_EQ(header->arrowImage->transform(), ui::AffineTransform::rotation(M_PI));
    loop.advance(1);

    // The status already shown changes nothing, and the arrow does not turn again.
    header->setStatus(PullToRefreshView::StatusRelease);
    EXPECT_EQ(header->arrowImage->animationForKey("flip"), nullptr);

    for (int loading : {PullToRefreshView::StatusLoading, PullToRefreshView::StatusLoadingToo}) {
        header->setStatus(loading);
        EXPECT_EQ(header->messageLabel->text(), "Loading");
        EXPECT_TRUE(header->arrowImage->isHidden());
        EXPECT_TRUE(header->activityIndicator->isAnimating());
    }

    header->setStatus(PullToRefreshView::StatusPull);
    EXPECT_EQ(header->messageLabel->text(), "Pull down");
    EXPECT_FALSE(header->arrowImage->isHidden());
    EXPECT_FALSE(header->activityIndicator->isAnimating());
    EXPECT_EQ(header->arrowImage->transform(), ui::AffineTransform::rotation(2 * M_PI));

    // An unknown status is kept and shows nothing new.
    header->setStatus(9);
    EXPECT_EQ(header->currentStatus(), 9);
    EXPECT_EQ(header->messageLabel->text(), "Pull down");
}

TEST_F(PullToRefreshViewTest, TheUpdateTimeLineMovesTheStateTextUp) {
    auto header = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    header->setUpdateTime(at(2025, 6, 15, 15, 55));
    EXPECT_FALSE(header->timeLabel->isHidden());
    EXPECT_EQ(header->timeLabel->text(), "Updated 5 mins");
    EXPECT_EQ(header->messageLabel->frame().y(), 11);
    header->setStatus(PullToRefreshView::StatusRelease);
    EXPECT_EQ(header->messageLabel->frame().y(), 11);

    header->setUpdateTime(at(2025, 6, 14, 9, 30));
    EXPECT_EQ(header->timeLabel->text(), "Updated Y 09:30");

    for (double none : {0.0, -1.0}) {
        header->setUpdateTime(none);
        EXPECT_TRUE(header->timeLabel->isHidden());
        EXPECT_EQ(header->messageLabel->frame().y(), 19);
        EXPECT_EQ(header->updateTime(), none);
    }
}

TEST_F(PullToRefreshViewTest, PullReleaseLoadAndDoneWithTheFinger) {
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
    auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 480});
    list->setContentSize({320, 1000});
    auto screen = std::make_shared<ListScreen>();
    screen->lastUpdate = at(2025, 6, 15, 15, 0);
    list->setDelegate(screen);
    window->addSubview(list);
    window->makeKeyAndVisible();
    auto& header = screen->header;
    header->placeAboveContentOf(*list);
    EXPECT_EQ(header->frame(), (ui::Rect{0, -60, 320, 60}));

    // Past the top the list follows the finger by half: 100 points of pull show 40 of header.
    auto pull = [&](double distance) {
        window->touchDown(0, {160, 100});
        for (int i = 1; i <= 10; ++i) {
            loop.advance(0.05);
            window->touchMove(0, {160, 100 + distance * i / 10});
        }
    };
    pull(100);
    EXPECT_EQ(header->currentStatus(), PullToRefreshView::StatusPull);
    EXPECT_EQ(header->timeLabel->text(), "Updated 1h");
    loop.advance(0.5);
    window->touchUp(0, {160, 200});
    EXPECT_EQ(screen->reloads, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    // Far enough to show all of it: release, then loading with the list held open.
    pull(200);
    EXPECT_EQ(header->currentStatus(), PullToRefreshView::StatusRelease);
    loop.advance(0.5);
    window->touchUp(0, {160, 300});
    EXPECT_EQ(screen->reloads, 1);
    EXPECT_EQ(header->currentStatus(), PullToRefreshView::StatusLoading);
    EXPECT_EQ(list->contentInset().top, PullToRefreshView::kLoadingInset);
    EXPECT_EQ(list->contentOffset().y, -PullToRefreshView::kLoadingInset);

    // Dragging while it loads neither changes the state nor starts another reload.
    loop.advance(1);
    pull(200);
    loop.advance(0.5);
    window->touchUp(0, {160, 300});
    EXPECT_EQ(header->currentStatus(), PullToRefreshView::StatusLoading);
    EXPECT_EQ(screen->reloads, 1);

    // Done: the list closes, then the header pulls again and shows the new time.
    header->reloadDidEnd(*list, at(2025, 6, 15, 16, 0));
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(header->currentStatus(), PullToRefreshView::StatusLoading);
    loop.advance(PullToRefreshView::kInsetAnimationDuration + 0.01);
    EXPECT_EQ(header->currentStatus(), PullToRefreshView::StatusPull);
    EXPECT_EQ(header->timeLabel->text(), "Updated now");
}
