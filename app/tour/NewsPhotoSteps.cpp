// The news feed's item of photos a friend added, between the posts: the News screen shown as
// the news steps show it, the list dragged until the item stands whole on screen. Each drag
// rests before it lets go, so the list stops where the finger left it, the same every run.
#include <algorithm>
#include <memory>

#include "SDK/model/TamorNewsfeed.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "news/NewsViewController.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace tour {

namespace {

constexpr int kFeedSection = 1;  // the news list's posts, between its header and its footer

std::shared_ptr<NewsViewController> newsTab() {
    return std::dynamic_pointer_cast<NewsViewController>(mainScreen(ShellNeighbours::Tab::News));
}

bool showNews(Driver& d) {
    backToMain(d, 3);
    if (isTablet(d)) return chooseMenuRow(d, "NewsDock");
    auto news = newsTab();
    if (!news) return false;
    if (!news->isViewLoaded() || news->WallTable->window() == nullptr) {
        // The tab by its place: the first of five along the bottom.
        const gfx::Size screen = ui::screenSize();
        if (!d.tapAt({screen.width / 10, screen.height - 24})) return false;
        d.wait(0.5);
    }
    return news->WallTable && news->WallTable->window() != nullptr;
}

int photoItemRow(const NewsViewController& news) {
    for (std::size_t i = 0; i < news.newsfeeds.size(); ++i) {
        const auto& item = news.newsfeeds[i];
        if (item && item->type.isString() && item->type.toString() == "photo") return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

std::vector<Step> newsPhotoSteps() {
    Step step;
    step.name = "news-photo";
    step.play = [](Driver& d) {
        if (!showNews(d)) return false;
        auto news = newsTab();
        if (!d.waitUntil("the feed with its photos", [news] { return !news->loading && photoItemRow(*news) >= 0; }, 15))
            return false;
        auto& table = *news->WallTable;
        const ui::Rect list = table.convertRectToView(table.bounds(), nullptr);
        // Drags the list, as a finger does, until the item's row stands whole in it.
        for (int drags = 0; drags < 6; ++drags) {
            const int row = photoItemRow(*news);
            if (row < 0) return false;
            const ui::Rect r = table.convertRectToView(table.rectForRowAtIndexPath({kFeedSection, row}), nullptr);
            // Up while it ends below the list, down while it starts above it; a row taller
            // than the list shows its top.
            double by = 0;
            if (r.y() < list.y()) by = -std::min(list.height() * 0.5, list.y() - r.y() + 8);
            else if (r.maxY() > list.maxY() + 1) by = std::min({list.height() * 0.5, r.maxY() - list.maxY() + 8, r.y() - list.y()});
            if (by == 0) break;
            const double x = list.midX(), from = list.y() + list.height() * (by > 0 ? 0.8 : 0.2);
            if (!dragAndRest(d, {x, from}, {x, from - by}, 0.8)) return false;
            d.wait(0.3);
        }
        d.wait(1.5);  // the photos arrive
        return true;
    };
    return {step};
}

}  // namespace tour
