// A video an outside service shows: its comments screen's header plays the service's player
// page in the row's web view, reached from the member's videos by the video's title. Once the
// movie plays, a tap pauses it: the player's cover with its play control is the picture.
#include <chrono>
#include <memory>

#include "app/tour/TourScreens.h"
#include "app/tour/TourSteps.h"
#include "news/VideoViewCell.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WebView.h"

namespace tour {
namespace {

constexpr const char* kOutsideVideo = "Night train to the coast";
constexpr const char* kOutsideDescription = "Shown by an outside player";

// The header row of the outside video's comments, wherever the screen shows (a pane, a popover).
std::shared_ptr<VideoViewCell> shownHeader(const std::shared_ptr<ui::View>& view) {
    if (view->isHidden()) return nullptr;
    if (auto cell = std::dynamic_pointer_cast<VideoViewCell>(view);
        cell && cell->currentVideo() && cell->currentVideo()->title.toString() == kOutsideVideo)
        return cell;
    for (const auto& sub : view->subviews())
        if (auto found = shownHeader(sub)) return found;
    return nullptr;
}

}  // namespace

std::shared_ptr<ui::WebView> outsideVideoWebView() {
    for (const auto& window : ui::Application::sharedApplication().windows())
        if (!window->isHidden())
            if (auto cell = shownHeader(window)) return cell->videoWebView;
    return nullptr;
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
        // The movie plays (the engine draws frame after frame); a tap on it pauses it, and the
        // player covers it with its play control: the same picture whenever the tap came.
        auto* page = view->enginePage();
        const auto first = page->frameCount();
        if (!d.waitUntil("the outside movie playing", [&] { return page->frameCount() > first + 10; }, 20)) return false;
        if (!tapView(d, view.get())) return false;
        // The engine keeps real time while the tour's clock skips ahead: this waits by real time.
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::seconds(10);
        auto last = page->frameCount();
        auto stillSince = Clock::now();
        while (Clock::now() < end) {
            d.wait(0.05);
            if (page->frameCount() != last) {
                last = page->frameCount();
                stillSince = Clock::now();
            } else if (Clock::now() - stillSince > std::chrono::milliseconds(1000)) {
                return true;
            }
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
