// The call screen: a member of the demo world calls, the screen rings; answered, the call
// connects and shows the member's echoed picture. The last step hangs up, so the next step
// starts on the screen the call covered.
#include "app/CallOnStart.h"
#include "app/tour/TourSteps.h"
#include "platform/core/Strings.h"
#include "platform/media/Camera.h"

namespace tour {
namespace {

constexpr std::int64_t kCaller = 2;  // a member of the demo world who calls

}  // namespace

std::vector<Step> callSteps() {
    Step ringing{"call-ringing", [](Driver& d) {
                     // Cameras that film still pictures, whatever this machine has, so the
                     // member's picture and its echo from the peer hold still for the pictures.
                     media::Camera::setDevices({{"lavfi", "smptehdbars=size=352x288:rate=15", "still bars"},
                                                {"lavfi", "smptebars=size=352x288:rate=15", "still colour bars"}});
                     if (!app::ringFromMember(kCaller)) return false;
                     // The long poll brings the call; the screen rings.
                     return d.waitForView(core::Strings::localized("IncomingCall"), 15) &&
                            d.waitForView(core::Strings::localized("AcceptCall"), 2);
                 }};
    Step connected{"call-connected", [](Driver& d) {
                       if (!d.tap(core::Strings::localized("AcceptCall"))) return false;
                       if (!d.waitForNotification("callDidInited", 15)) return false;
                       // The peer's pictures travel on their own connection, whatever the clock
                       // of the tour does meanwhile: wait for a few of them, then for the fade to
                       // the connected layout.
                       auto pictures = [] {
                           const int received = app::peerPicturesReceived();
                           return received < 0 || received >= 3;
                       };
                       if (!d.waitUntil("three of the peer's pictures", pictures, 15))
                           return false;
                       d.wait(1.5);
                       return true;
                   }};
    Step hungUp{"call-ended", [](Driver& d) {
                    if (!d.tap(core::Strings::localized("Hangup"))) return false;
                    return d.waitForNotification("callDidDeclined", 10) || d.waitForLog(": hung up", 1);
                }};
    // The call screen is portrait only: the phone turned shows it as it is held upright.
    for (Step* step : {&ringing, &connected, &hungUp}) step->landscape = false;
    return {ringing, connected, hungUp};
}

}  // namespace tour
