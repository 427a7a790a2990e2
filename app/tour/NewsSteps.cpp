// The News tab: the feed, the comments feed and the answers in their segments, then the posts
// found for a hashtag, opened by tapping it in the feed.
#include <functional>
#include <memory>
#include <optional>

#include "app/crawl/Controls.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "news/NewsSearchViewController.h"
#include "news/NewsViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"

namespace tour {

namespace {

std::shared_ptr<NewsViewController> newsTab() {
    return std::dynamic_pointer_cast<NewsViewController>(mainScreen(ShellNeighbours::Tab::News));
}

// Runs the loop until done() holds, for at most `seconds`.
bool waitUntil(Driver& d, const std::function<bool()>& done, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        if (done()) return true;
        d.wait(0.1);
    }
    return done();
}

// The tablet's menu has a row for the news and one for the answers; the answers' pane
// switches between the answers and the comments in its own bar.
bool showTabletSegment(Driver& d, int index) {
    if (!chooseMenuRow(d, index == 0 ? "NewsDock" : "Answers")) return false;
    auto news = newsTab();
    if (!news || !news->BarViewSegment) return false;
    if (index == 2) {
        if (!d.tap(core::Strings::localized("comments"))) return false;
        d.wait(0.3);
    }
    return news->BarViewSegment->selectedSegmentIndex() == index;
}

// Back to the News tab from wherever the step before left the program, on the segment given.
bool showSegment(Driver& d, int index) {
    backToMain(d, 3);
    if (isTablet(d)) return showTabletSegment(d, index);
    auto news = newsTab();
    if (!news) return false;
    if (!news->isViewLoaded() || news->WallTable->window() == nullptr) {
        // The tab by its place: the first of five along the bottom.
        const auto profile = core::Device::profile();
        const bool wide = core::isLandscape(d.orientation());
        const double w = wide ? profile->screenHeight : profile->screenWidth;
        const double h = wide ? profile->screenWidth : profile->screenHeight;
        if (!d.tapAt({w / 10, h - 24})) return false;
        d.wait(0.5);
    }
    // The segment by its place in the bar.
    const auto& segments = news->BarViewSegment->segments();
    if (index >= static_cast<int>(segments.size())) return false;
    const auto& button = segments[static_cast<std::size_t>(index)];
    const gfx::Rect frame = button->convertRectToView(button->bounds(), nullptr);
    if (!d.tapAt({frame.x() + frame.width() / 2, frame.y() + frame.height() / 2})) return false;
    d.wait(0.3);
    return news->BarViewSegment && news->BarViewSegment->selectedSegmentIndex() == index;
}

}  // namespace

std::vector<Step> newsSteps() {
    Step feed{"news", [](Driver& d) {
                  if (!showSegment(d, 0)) return false;
                  auto news = newsTab();
                  if (!waitUntil(d, [&] { return !news->loading && !news->newsfeeds.empty(); }, 15)) return false;
                  d.wait(0.5);
                  return true;
              }};
    Step comments{"news-comments", [](Driver& d) {
                      if (!showSegment(d, 2)) return false;
                      auto news = newsTab();
                      if (!waitUntil(d, [&] { return !news->newsfeedsCommentsLoading && !news->newsfeedsComments.empty(); }, 15))
                          return false;
                      d.wait(0.5);
                      return true;
                  }};
    Step answers{"news-answers", [](Driver& d) {
                     if (!showSegment(d, 1)) return false;
                     auto news = newsTab();
                     if (!waitUntil(d, [&] { return !news->feedbackLoading && !news->feedbacksFiltered.empty(); }, 15))
                         return false;
                     d.wait(0.5);
                     return true;
                 }};
    Step search{"news-search",
                [](Driver& d) {
                    if (!showSegment(d, 0)) return false;
                    // The hashtag in the first post, tapped where it is drawn.
                    std::optional<gfx::Point> tag;
                    for (const auto& t : crawl::targetsOnScreen())
                        if (!tag && t.kind == "link" && t.label == "#sunset") tag = t.at;
                    if (!tag || !d.tapAt(*tag)) return false;
                    auto found = [] {
                        auto search = std::dynamic_pointer_cast<NewsSearchViewController>(frontScreen());
                        return search && !search->loading && search->endReached;
                    };
                    if (!waitUntil(d, found, 15)) return false;
                    d.wait(0.8);
                    return true;
                },
                true, true,
                [](Driver& d) {
                    backToMain(d, 1);
                    d.wait(0.5);
                    return true;
                }};
    return {feed, comments, answers, search};
}

}  // namespace tour
