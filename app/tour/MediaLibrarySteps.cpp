// The member's photo albums as the profile page opens them, the grid of the album of all their
// photos, the viewer on the photo tapped first in it; then the member's audio list as the profile
// page opens it, and the player screen on the track its first row started, held paused at its
// start so that every run shows the same. On the phone the lists are pushed over the tabs, on
// the tablet they are panes beside the menu's screen; each step ends back on the main screen
// with nothing playing.
#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "audio/AudioPlayerController.h"
#include "audio/AudioPlayerViewController.h"
#include "media/ImageViewer.h"
#include "media/PhotosSelectViewController.h"
#include "media/PhotosView.h"
#include "platform/core/Json.h"
#include "platform/core/Strings.h"
#include "platform/ui/ScreenImage.h"
#include "shell/MainViewController.h"

namespace tour {

namespace {

constexpr const char* kFirstTrack = "Как в кино";  // the newest of the member's tracks; it has lyrics
constexpr const char* kAllPhotos = "All photos";  // the first of the virtual albums

// A screen presented over the root, or over the screen in front (a tablet pane presents the
// photo viewer over itself), or null.
ui::ViewControllerPtr shownOver() {
    if (auto shown = presentedScreen()) return shown;
    auto front = frontScreen();
    return front ? front->presentedViewController() : nullptr;
}

// Whatever the steps before left over the main screen goes, and what was presented over it.
bool backToTabs(Driver& d) {
    // A screen shown over the others leaves by its own way out; a photo shown alone has put its
    // bars away, and a tap in its middle brings them back.
    for (int tries = 0; tries < 3 && shownOver(); ++tries) {
        for (const char* key : {"Close", "BackNormal", "Done", "Back"})
            if (d.waitForView(core::Strings::localized(key), 0.1) && d.tap(core::Strings::localized(key))) break;
        d.wait(0.6);
        if (shownOver()) {
            const gfx::Size screen = ui::screenSize();
            d.tapAt({screen.width / 2, screen.height / 2});
            d.wait(0.6);
        }
    }
    backToMain(d, 5);
    auto phone = MainViewController::Instance();
    d.wait(0.3);
    return !shownOver() && (!phone || phone->viewControllers().size() == 1);
}

// The screen in front: the top of the phone's stack or the last pane, or one presented over it.
template <typename Screen>
std::shared_ptr<Screen> topScreen() {
    if (auto shown = std::dynamic_pointer_cast<Screen>(shownOver())) return shown;
    return std::dynamic_pointer_cast<Screen>(frontScreen());
}

// The member's own page, then the counter that opens one of its lists.
bool openFromOwnPage(Driver& d, const char* counter) {
    if (!backToTabs(d) || !showMainTab(d, "WallDock") || !waitForWallPage(d)) return false;
    d.wait(0.5);
    return tapPageCounter(d, counter);
}

bool openAlbums(Driver& d) {
    if (!openFromOwnPage(d, "p")) return false;
    if (!d.waitForView(core::Strings::localized(kAllPhotos), 15)) return false;
    d.wait(1.5);  // the covers arrive
    return true;
}

bool openGrid(Driver& d) {
    if (!openAlbums(d) || !d.tap(core::Strings::localized(kAllPhotos))) return false;
    std::shared_ptr<PhotosSelectViewController> screen;
    for (int i = 0; i < 30 && !(screen = topScreen<PhotosSelectViewController>()); ++i) d.wait(0.1);
    if (!screen || !screen->photosView) return false;
    auto grid = screen->photosView;
    for (int i = 0; i < 150 && (grid->loading || grid->getPhotosArray.empty()); ++i) d.wait(0.1);
    if (grid->getPhotosArray.empty()) return false;
    d.wait(2.0);  // the thumbnails arrive
    return true;
}

bool openViewer(Driver& d) {
    if (!openGrid(d)) return false;
    auto screen = topScreen<PhotosSelectViewController>();
    if (!screen || !screen->photosView || !screen->photosView->table) return false;
    // The first tile of the first row.
    auto& table = *screen->photosView->table;
    const ui::Rect row = table.convertRectToView(table.rectForRowAtIndexPath({0, 0}), nullptr);
    if (!d.tapAt({row.x() + 40, row.y() + 40})) return false;
    std::shared_ptr<ImageViewer> viewer;
    for (int i = 0; i < 30 && !(viewer = topScreen<ImageViewer>()); ++i) d.wait(0.1);
    if (!viewer) return false;
    d.wait(2.5);  // the photo and its likes arrive
    return true;
}

bool openAudioList(Driver& d) {
    if (!openFromOwnPage(d, "a")) return false;
    if (!d.waitForView(kFirstTrack, 15)) return false;
    d.wait(0.8);
    return true;
}

// The player screen on the first track, paused at its start once its file is in the cache.
bool openPlayer(Driver& d) {
    if (!openAudioList(d) || !d.tap(kFirstTrack)) return false;
    auto player = AudioPlayerController::sharedController();
    std::shared_ptr<AudioPlayerViewController> screen;
    for (int i = 0; i < 30 && !(screen = topScreen<AudioPlayerViewController>()); ++i) d.wait(0.1);
    if (!screen || !d.waitForNotification(kAudioDidStartPlaying, 15)) return false;
    // Paused with its button, then the slider's thumb drawn back to the start.
    if (player->isPlaying() && !tapView(d, screen->playButton.get())) return false;
    d.wait(0.3);
    if (!screen->songSlider || !screen->songSlider->window()) return false;
    const ui::Rect track = screen->songSlider->convertRectToView(screen->songSlider->bounds(), nullptr);
    const ui::Rect w = screen->songSlider->window()->frame();
    const gfx::Point thumb{w.x() + track.x() + 12, w.y() + track.midY()};
    if (!d.swipe(thumb, {thumb.x - 40, thumb.y}, 0.3)) return false;
    // The cache line settles once the relay has the whole file.
    std::string cache = player->cacheText();
    for (int stable = 0, i = 0; i < 100 && stable < 10; ++i) {
        d.wait(0.1);
        stable = player->cacheText() == cache ? stable + 1 : 0;
        cache = player->cacheText();
    }
    d.wait(0.5);
    return !player->isPlaying() && !player->currentLyrics().empty();
}

bool leavePlayer(Driver& d) {
    // Nothing plays on in the later steps.
    auto player = AudioPlayerController::sharedController();
    if (auto screen = topScreen<AudioPlayerViewController>(); screen && player->isPlaying() && !tapView(d, screen->playButton.get()))
        return false;
    // The phone player's back button carries the title of the list it came from.
    if (!isTablet(d) && topScreen<AudioPlayerViewController>() && d.waitForView(core::Strings::localized("AudioTitle"), 0.5)) {
        if (!d.tap(core::Strings::localized("AudioTitle"))) return false;
        d.wait(0.6);
    }
    return backToTabs(d);
}

}  // namespace

std::vector<Step> mediaLibrarySteps() {
    std::vector<Step> steps;
    steps.push_back({"albums", openAlbums, true, true, backToTabs});
    steps.push_back({"photo-grid", openGrid, true, true, backToTabs});
    steps.push_back({"photo-viewer", openViewer, true, true, backToTabs});
    steps.push_back({"audio-list", openAudioList, true, true, backToTabs});
    steps.push_back({"player", openPlayer, true, true, leavePlayer});
    return steps;
}

}  // namespace tour
