// A video an outside service shows: its comments screen's header plays the service's player
// page in the row's web view, reached from the member's videos by the video's title. The
// picture waits for the movie to end, so that every run shows the same last picture under the
// player's play control.
#include <memory>

#include "app/tour/TourScreens.h"
#include "app/tour/TourSteps.h"
#include "news/CommentsViewController.h"
#include "news/VideoViewCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"

namespace tour {
namespace {

constexpr const char* kOutsideVideo = "Night train to the coast";
constexpr const char* kOutsideDescription = "Shown by an outside player";

std::shared_ptr<CommentsViewController> shownComments() {
    for (const auto& c : {frontScreen(), presentedScreen()}) {
        if (auto screen = std::dynamic_pointer_cast<CommentsViewController>(c)) return screen;
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(c))
            if (auto screen = std::dynamic_pointer_cast<CommentsViewController>(nav->topViewController())) return screen;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<ui::WebView> outsideVideoWebView() {
    auto screen = shownComments();
    return screen && screen->videoCell && screen->videoCell->window() ? screen->videoCell->videoWebView : nullptr;
}

bool openOutsideVideo(Driver& d) {
    if (!openMediaSegment(d, 1, kOutsideVideo)) return false;
    d.wait(0.8);
    // The title opens the comments.
    if (!d.tap(kOutsideVideo)) return false;
    // The header row shows the video's description.
    return d.waitForView(kOutsideDescription, 10) && outsideVideoWebView() != nullptr;
}

std::vector<Step> outsideVideoSteps() {
    Step step;
    step.name = "comments-outside-video";
    step.play = [](Driver& d) {
        if (!openOutsideVideo(d)) return false;
        auto view = outsideVideoWebView();
        if (!view->usesEngine()) {
            d.wait(1.0);  // the page's text where no engine runs
            return true;
        }
        // The movie plays (the engine draws frame after frame), then ends and holds still.
        auto* page = view->enginePage();
        const auto first = page->frameCount();
        if (!d.waitUntil("the outside movie playing", [&] { return page->frameCount() > first + 10; }, 20)) return false;
        auto last = page->frameCount();
        for (int still = 0, i = 0; i < 200; ++i) {
            d.wait(0.1);
            const auto now = page->frameCount();
            still = now == last ? still + 1 : 0;
            last = now;
            if (still >= 15) return true;
        }
        return false;
    };
    step.reset = [](Driver& d) {
        backToMain(d, 5);
        d.wait(0.5);
        return true;
    };
    return {step};
}

}  // namespace tour
