// The photo albums, an album's grid and the photo viewer, reached as a person would: the Media
// tab shows the member's albums, a tap opens the album of sixty photos, and a tap on its first
// thumbnail opens the viewer. The tablet has no Media tab yet, so these run on the phone, and in
// portrait only until the album list is found in landscape.
#include "app/tour/TourSteps.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"

namespace tour {

namespace {

constexpr const char* kLongAlbum = "The long walk";

}  // namespace

std::vector<Step> mediaSteps() {
    std::vector<Step> steps;
    steps.push_back({"albums",
                     [](Driver& d) {
                         // The Media tab by its title, else by its place: the last of five along the bottom.
                         const auto profile = core::Device::profile();
                         const bool wide = core::isLandscape(d.orientation());
                         const double width = wide ? profile->screenHeight : profile->screenWidth;
                         const double height = wide ? profile->screenWidth : profile->screenHeight;
                         const bool tapped = d.tap(core::Strings::localized("Media Caption")) ||
                                             d.tapAt({width * 9 / 10, height - 24});
                         return tapped && d.waitForView(kLongAlbum, 15) &&
                                (d.wait(1.0), true);
                     },
                     true, false, nullptr, false});
    steps.push_back({"photo-grid",
                     [](Driver& d) {
                         return d.tap(kLongAlbum) && d.waitForNotification("photosDidFinishLoadingWithStatus", 15) &&
                                (d.wait(1.5), true);
                     },
                     true, false, nullptr, false});
    steps.push_back({"photo-viewer",
                     [](Driver& d) {
                         // The first thumbnail: 4 points in, under the status and navigation bars.
                         return d.tapAt({4 + 37, 20 + 44 + 3 + 37}) &&
                                d.waitForView(core::Strings::localized("comments"), 15) && (d.wait(1.5), true);
                     },
                     true, false, nullptr, false});
    return steps;
}

}  // namespace tour
