// The conversation screen's steps: a private dialog and a multi-user chat, each opened from
// the Messages tab as a person would, shown in the device's current orientation and then
// turned, and left again with Back.
#include "app/tour/TourSteps.h"

namespace tour {

namespace {

// Dialogs of the demo world: a private dialog with incoming, outgoing and forwarded messages,
// links and attachments, and a multi-user chat.
constexpr const char* kPrivateDialog = "Chloe Parker";
constexpr const char* kMultiChat = "Book club";

bool openFromMessagesTab(Driver& d, const std::string& dialog) {
    // A conversation left open by the step before closes with its Back button first.
    if (d.waitForView("Back", 0.1)) d.tap("Back");
    if (!d.tap("Messages")) return false;
    if (!d.waitForView(dialog, 10)) return false;
    if (!d.tap(dialog)) return false;
    // The cached page shows at once; the service's newest page follows.
    if (!d.waitForNotification("dialogHistoryDidFinishLoadingWithStatus", 10)) return false;
    d.wait(0.5);
    return true;
}

Step chatStep(const char* name, const char* dialog) {
    Step step;
    step.name = name;
    step.play = [dialog](Driver& d) {
        if (!openFromMessagesTab(d, dialog)) return false;
        // The picture is taken in the orientation the tour runs in; the turn and back checks
        // that the frames follow the rotation and return.
        const core::Orientation start = d.orientation();
        const core::Orientation other =
            core::isLandscape(start) ? core::Orientation::Portrait : core::Orientation::LandscapeLeft;
        if (!d.rotate(other) || !d.rotate(start)) return false;
        d.wait(0.5);
        return true;
    };
    return step;
}

}  // namespace

std::vector<Step> chatSteps() {
    return {chatStep("chat-private", kPrivateDialog), chatStep("chat-multi", kMultiChat)};
}

}  // namespace tour
