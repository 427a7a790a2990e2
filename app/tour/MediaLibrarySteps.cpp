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
#include "shell/AudioScreens.h"
#include "shell/MainViewController.h"
#include "shell/MediaScreens.h"

namespace tour {

namespace {

constexpr const char* kFirstTrack = "Как в кино";  // the newest of the member's tracks; it has lyrics
constexpr const char* kAllPhotos = "All photos";  // the first of the virtual albums

TamorValue me() { return TamorValue(core::jsonToInt64(TamorAPIController::Instance()->user_id)); }

// A screen presented over the root, or over the screen in front (a tablet pane presents the
// photo viewer over itself), or null.
ui::ViewControllerPtr shownOver() {
    if (auto shown = presentedScreen()) return shown;
    auto front = frontScreen();
    return front ? front->presentedViewController() : nullptr;
}

// Whatever the steps before left over the main screen goes, and what was presented over it.
bool backToTabs(Driver& d) {
    if (auto shown = shownOver()) {
        if (auto presenter = shown->presentingViewController()) presenter->dismissViewControllerAnimatedCompletion(false);  // not yet through input: issue 54, item 12
        d.wait(0.3);
    }
    backToMain(d, 5);
    auto phone = MainViewController::Instance();
    if (phone && phone->viewControllers().size() > 1) phone->popToRootViewControllerAnimated(false);
    d.wait(0.3);
    return !shownOver() && (!phone || phone->viewControllers().size() == 1);
}

// The screen in front: the top of the phone's stack or the last pane, or one presented over it.
template <typename Screen>
std::shared_ptr<Screen> topScreen() {
    if (auto shown = std::dynamic_pointer_cast<Screen>(shownOver())) return shown;
    return std::dynamic_pointer_cast<Screen>(frontScreen());
}

bool openAlbums(Driver& d) {
    auto screens = MediaScreens::shared();
    if (!backToTabs(d) || !screens || !showInFront(d, screens->photoAlbumsScreen(me(), false))) return false;  // not yet through input: issue 54, item 12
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
    auto screens = AudioScreens::shared();
    if (!backToTabs(d) || !screens || !showInFront(d, screens->audioListScreen(me(), TamorValue(), false))) return false;  // not yet through input: issue 54, item 12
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
    if (player->isPlaying()) player->playButtonClick(nullptr);  // not yet through input: issue 54, item 12
    player->seekToProgress(0);  // not yet through input: issue 54, item 12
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
    AudioPlayerController::sharedController()->stopPlaying();  // not yet through input: issue 54, item 12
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
