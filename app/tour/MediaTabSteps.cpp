// The Media tab in each of its segments (the member's music, videos and photo albums), a video
// album's own videos list, the member's documents, and the movie player on a fixed picture of
// the simulator's movie, reached from the videos segment by the preview of the newest video.
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "SDK/api/TamorAPIController.h"
#include "media/MediaViewController.h"
#include "media/MyMovieViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "shell/MainViewController.h"
#include "shell/MediaScreens.h"
#include "shell/iPadMainViewController.h"

namespace tour {

namespace {

constexpr const char* kFirstTrack = "Как в кино";  // the newest of the member's tracks
constexpr const char* kNewestVideo = "Морской прибой";
constexpr const char* kVideoAlbum = "Путешествия";
constexpr const char* kAlbumVideo = "Горы Алтая";
constexpr const char* kPhotoAlbum = "Wall photos";  // near the top, so also on a landscape screen
constexpr const char* kDocument = "Презентация.pptx";
// The picture the movie step holds still on, in seconds.
constexpr double kMoviePicture = 2.0;

gfx::Size screenSize(Driver& d) {
    const auto profile = core::Device::profile();
    const bool wide = core::isLandscape(d.orientation());
    return {wide ? profile->screenHeight : profile->screenWidth, wide ? profile->screenWidth : profile->screenHeight};
}

std::shared_ptr<MediaViewController> mediaTab() {
    return std::dynamic_pointer_cast<MediaViewController>(mainScreen(ShellNeighbours::Tab::Media));
}

std::shared_ptr<media::MoviePlayer> shownMovie() {
    ui::ViewControllerPtr root = MainViewController::Instance();
    if (!root) root = iPadMainViewController::Instance();
    for (ui::ViewControllerPtr c = root; c; c = c->presentedViewController())
        if (auto screen = std::dynamic_pointer_cast<MyMovieViewController>(c)) return screen->moviePlayerController();
    for (auto shown : {presentedScreen(), frontScreen()})
        if (auto screen = std::dynamic_pointer_cast<MyMovieViewController>(shown)) return screen->moviePlayerController();
    return nullptr;
}

}  // namespace

// Back out of whatever the steps before left over the tabs, then the Media tab on a segment
// (on the tablet, the menu's row for the segment).
bool openMediaSegment(Driver& d, int segment, const std::string& shows) {
    backToMain(d, 5);
    if (isTablet(d)) {
        static const char* const rows[] = {"AudioTitle", "VideoTitle", "Photo albums"};
        if (segment < 0 || segment > 2 || !chooseMenuRow(d, rows[segment])) return false;
        if (!d.waitForView(shows, 15)) return false;
        d.wait(1.5);
        return true;
    }
    const gfx::Size size = screenSize(d);
    if (!d.tap(core::Strings::localized("Media Caption")) && !d.tapAt({size.width * 9 / 10, size.height - 24})) return false;
    d.wait(0.5);
    // The segment's button where it is drawn in the title bar.
    auto tab = mediaTab();
    if (!tab || !tab->BarViewSegment || segment >= static_cast<int>(tab->BarViewSegment->segments().size())) return false;
    auto& button = *tab->BarViewSegment->segments()[static_cast<std::size_t>(segment)];
    const ui::Rect at = button.convertRectToView(button.bounds(), nullptr);
    if (!d.tapAt({at.midX(), at.midY()})) return false;
    if (!d.waitForView(shows, 15)) return false;
    d.wait(1.5);  // previews and covers arrive
    return true;
}

std::vector<Step> mediaTabSteps() {
    std::vector<Step> steps;
    steps.push_back({"media-audio", [](Driver& d) { return openMediaSegment(d, 0, kFirstTrack); }});
    steps.push_back({"media-videos", [](Driver& d) { return openMediaSegment(d, 1, kNewestVideo); }});
    steps.push_back({"media-albums", [](Driver& d) { return openMediaSegment(d, 2, kPhotoAlbum); }});
    steps.push_back({"videos",
                     [](Driver& d) {
                         return openMediaSegment(d, 1, kNewestVideo) && d.tap(core::Strings::localized("Video albums")) &&
                                d.waitForView(kVideoAlbum, 15) && (d.wait(0.8), true) && d.tap(kVideoAlbum) &&
                                d.waitForView(kAlbumVideo, 15) && (d.wait(1.5), true);
                     },
                     true, true});
    steps.push_back({"documents",
                     [](Driver& d) {
                         // The member's documents, as the own page's counter opens them.
                         backToMain(d, 5);
                         if (!showMainTab(d, "WallDock") || !waitForWallPage(d)) return false;
                         d.wait(0.5);
                         return tapPageCounter(d, "doc") && d.waitForView(kDocument, 15) && (d.wait(1.0), true);
                     },
                     true, true});
    steps.push_back({"movie",
                     [](Driver& d) {
                         if (!openMediaSegment(d, 1, kNewestVideo)) return false;
                         // The preview of the first video: the left of its row.
                         auto tab = mediaTab();
                         if (!tab || !tab->view2 || !tab->view2->table) return false;
                         auto& table = *tab->view2->table;
                         const ui::Rect row = table.convertRectToView(table.rectForRowAtIndexPath({1, 0}), nullptr);
                         if (!d.tapAt({row.x() + 52, row.y() + 42})) return false;
                         std::shared_ptr<media::MoviePlayer> player;
                         for (int i = 0; i < 50 && !(player = shownMovie()); ++i) d.wait(0.1);
                         if (!player) return false;
                         // Held still on one picture, so that every run shows the same.
                         for (int i = 0; i < 150 && !player->shownPictureTime(); ++i) d.wait(0.1);
                         // A tap on the picture pauses it, as a finger does.
                         if (!tapView(d, player->view().get())) return false;
                         auto paused = [&] { return player->playbackState() != media::MoviePlaybackState::Playing; };
                         if (!d.waitUntil("the movie paused", paused, 3)) return false;
                         // The movie's controls offer no way to a moment (Done and a tap that plays or
                         // pauses): the picture is held on one time so that every run shows the same.
                         player->setCurrentPlaybackTime(kMoviePicture);  // no control for it: the movie has no time slider
                         for (int i = 0; i < 100; ++i) {
                             auto t = player->shownPictureTime();
                             if (t && *t >= kMoviePicture - 0.001 && *t < kMoviePicture + 0.05) break;
                             d.wait(0.1);
                         }
                         d.wait(0.5);
                         auto t = player->shownPictureTime();
                         return t && *t >= kMoviePicture - 0.001 && *t < kMoviePicture + 0.05;
                     },
                     true, true,
                     // Done leaves the player, which closes over the tab.
                     [](Driver& d) { return d.tap("Done") && (d.wait(0.8), true) && !shownMovie(); }});
    return steps;
}

}  // namespace tour
