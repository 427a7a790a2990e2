// The news search against the simulator: a hashtag's posts arrive newest first, and paging
// stops at the page that names no next one; a refresh that fails still closes its header.
#include <gtest/gtest.h>

#include "SDK/model/TamorPost.h"
#include "news/NewsRows.h"
#include "news/NewsSearchViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "sim/Simulator.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"

namespace {

class NewsSearchSim : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::Device::configure(core::DeviceProfile::phone());
        ui::Application::sharedApplication().resetForTesting();
        core::UserDefaults::setStandard(core::UserDefaults::open((dir.path() / "settings.json").string()));
        enginetest::signInDemoMember(*sim_);
        screen = NewsSearchViewController::initWithString("#sunset");
        screen->view();
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !screen->loading; }, 15));
    }
    void TearDown() override {
        screen.reset();
        sim_->control("clear");  // failures a test asked for and did not use up end with it
        enginetest::forgetSession(*sim_);
        ui::Application::sharedApplication().resetForTesting();
    }
    std::string loadingRowText() {
        auto cell = screen->tableViewCellForRowAtIndexPath(*screen->WallTable, {1, 0});
        auto label = news_rows::labelOf(*cell);
        return label->isHidden() ? std::string() : label->text();
    }

    testsupport::TempDir dir;
    std::shared_ptr<NewsSearchViewController> screen;
};

TEST_F(NewsSearchSim, PagesToTheEndAndStops) {
    ASSERT_EQ(screen->newsfeeds.size(), 6u);  // the demo world's posts tagged #sunset
    for (std::size_t i = 1; i < screen->newsfeeds.size(); ++i)
        EXPECT_GE(screen->newsfeeds[i - 1]->date.toInt64(), screen->newsfeeds[i]->date.toInt64());
    // The answer named no next page: the loading row counts instead of asking again.
    EXPECT_TRUE(screen->endReached);
    EXPECT_EQ(loadingRowText(), "6 posts");
    EXPECT_FALSE(screen->loading);
    EXPECT_TRUE(core::RunLoop::main().runUntil(
        [&] { return screen->pullToRefreshView->currentStatus() == PullToRefreshView::StatusPull; }, 5));
}

// The header names what was searched, and a second hashtag renames it.
TEST_F(NewsSearchSim, TheTitleNamesTheSearchedText) {
    auto titled = [](const std::string& text) {
        std::string title = core::Strings::localized("Search post");
        title.replace(title.find("%@"), 2, text);
        return title;
    };
    EXPECT_EQ(screen->navigationItem()->title(), titled("#sunset"));
    screen->setString("#harbour");
    EXPECT_EQ(screen->navigationItem()->title(), titled("#harbour"));
    // The new search ends here, not in the next test.
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return !screen->loading; }, 15));
}

TEST_F(NewsSearchSim, AFailedRefreshClosesItsHeaderAndKeepsTheList) {
    sim_->control("fail", {{"kind", "http"}, {"method", "newsfeed.search"}, {"count", 11}});
    auto& table = *screen->WallTable;
    table.setContentOffset({0, -80});
    screen->scrollViewDidEndDraggingWillDecelerate(table, false);
    EXPECT_EQ(screen->pullToRefreshView->currentStatus(), PullToRefreshView::StatusLoading);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !screen->loading; }, 30));
    EXPECT_TRUE(core::RunLoop::main().runUntil(
        [&] { return screen->pullToRefreshView->currentStatus() == PullToRefreshView::StatusPull; }, 5));
    EXPECT_EQ(table.contentInset().top, 0);
    EXPECT_EQ(screen->newsfeeds.size(), 6u);
}

}  // namespace
