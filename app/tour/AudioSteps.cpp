// The audio list and the player screen, reached as a person would: the Media tab's "Music"
// button opens the member's audio list, and a tap on its first track plays it and opens the
// player screen. The tablet has no Media tab yet, so these run on the phone.
#include "app/tour/TourSteps.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"

namespace tour {

std::vector<Step> audioSteps() {
    std::vector<Step> steps;
    steps.push_back({"audio-list",
                     [](Driver& d) {
                         // The Media tab by its title, else by its place: the last of five along the bottom.
                         const auto profile = core::Device::profile();
                         const bool wide = core::isLandscape(d.orientation());
                         const double width = wide ? profile->screenHeight : profile->screenWidth;
                         const double height = wide ? profile->screenWidth : profile->screenHeight;
                         const std::string music = core::Strings::localized("AudioTitle");
                         // Back out of whatever the previous steps left open over the tab.
                         for (int i = 0; i < 4 && !d.waitForView(music, 1); ++i)
                             if (!d.tap(core::Strings::localized("Back"))) break;
                         if (!d.waitForView(music, 1)) {
                             const bool tapped = d.tap(core::Strings::localized("Media Caption")) ||
                                                 d.tapAt({width * 9 / 10, height - 24});
                             if (!tapped || !d.waitForView(music, 15)) return false;
                         }
                         d.wait(1.0);  // the last pop's animation ends before the push
                         return d.tap(music) && d.waitForNotification("audiosDidFinishLoadingWithStatus", 15) &&
                                (d.wait(1.0), true);
                     },
                     true, false});
    steps.push_back({"player",
                     [](Driver& d) {
                         // The first track: under the status bar, the navigation bar and the search bar.
                         // Then pause with the play button, in the strip at the bottom, so the clock holds still
                         // for the picture.
                         const auto profile = core::Device::profile();
                         const double height = core::isLandscape(d.orientation()) ? profile->screenWidth
                                                                                   : profile->screenHeight;
                         return d.tapAt({160, 20 + 44 + 44 + 25}) &&
                                d.waitForNotification("audioDidStartPlaying", 30) && (d.wait(1.5), true) &&
                                d.tapAt({160, height - 96 + 26}) && (d.wait(1.0), true);
                     },
                     true, false});
    return steps;
}

}  // namespace tour
