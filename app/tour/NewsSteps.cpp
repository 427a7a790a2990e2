// The News tab: the feed, the comments feed and the answers in their segments, then the posts
// found for a hashtag, as a tapped hashtag opens them.
#include <functional>
#include <memory>

#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "messaging/LinkScreens.h"
#include "news/NewsSearchViewController.h"
#include "news/NewsViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"

namespace tour {

namespace {

std::shared_ptr<NewsViewController> newsTab() {
    auto root = MainViewController::Instance();
    if (!root || !root->tabBar()) return nullptr;
    for (const auto& screen : root->tabBar()->viewControllers())
        if (auto news = std::dynamic_pointer_cast<NewsViewController>(screen)) return news;
    return nullptr;
}

// Runs the loop until done() holds, for at most `seconds`.
bool waitUntil(Driver& d, const std::function<bool()>& done, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        if (done()) return true;
        d.wait(0.1);
    }
    return done();
}

// Back to the News tab from wherever the step before left the program, on the segment given.
bool showSegment(Driver& d, int index) {
    for (int i = 0; i < 3 && d.waitForView(core::Strings::localized("Back"), 0.1); ++i)
        if (!d.tap(core::Strings::localized("Back"))) return false;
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
                    auto screens = LinkScreens::shared();
                    if (!screens) return false;
                    screens->showNewsSearch("#sunset", nullptr);
                    auto found = [] {
                        auto root = MainViewController::Instance();
                        if (!root || root->viewControllers().empty()) return false;
                        auto search = std::dynamic_pointer_cast<NewsSearchViewController>(root->viewControllers().back());
                        return search && !search->loading && search->endReached;
                    };
                    if (!waitUntil(d, found, 15)) return false;
                    d.wait(0.8);
                    return true;
                },
                true, false,
                [](Driver& d) {
                    if (d.waitForView(core::Strings::localized("Back"), 0.5)) d.tap(core::Strings::localized("Back"));
                    d.wait(0.5);
                    return true;
                }};
    // The tablet shows the news in the menu's pane: its steps are the phone's for now.
    for (Step* s : {&feed, &comments, &answers, &search}) s->tablet = false;
    return {feed, comments, answers, search};
}

}  // namespace tour
