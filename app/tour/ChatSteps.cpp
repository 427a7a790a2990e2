// The conversation screen's steps: a private dialog and a multi-user chat. Each is opened from
// its row in the Messages tab, shown in the tour's orientation after a turn there and back, and
// left again with Back.
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "platform/core/Strings.h"

namespace tour {

namespace {

// Dialogs of the demo world: a private dialog with incoming and outgoing messages, links and
// attachments, and a multi-user chat.
constexpr std::int64_t kPrivatePeer = 3;
constexpr std::int64_t kMultiChatId = 2;

bool openConversationAfresh(Driver& d, std::int64_t uid, std::int64_t chatId) {
    // A conversation left open by the step before closes first.
    backToMain(d, 1);
    return openConversation(d, uid, chatId);
}

Step chatStep(const char* name, std::int64_t uid, std::int64_t chatId) {
    Step step;
    step.name = name;
    step.play = [uid, chatId](Driver& d) {
        if (!openConversationAfresh(d, uid, chatId)) return false;
        // The frames follow a turn and come back with it.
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
    return {chatStep("chat-private", kPrivatePeer, 0), chatStep("chat-multi", 0, kMultiChatId)};
}

}  // namespace tour
