// The conversation screen's steps: a private dialog and a multi-user chat. Each is opened the
// way a tapped message banner opens it (the Messages tab lists no dialogs of its own yet), shown
// in the tour's orientation after a turn there and back, and left again with Back.
#include <memory>

#include "SDK/model/TamorMessage.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"

namespace tour {

namespace {

// Dialogs of the demo world: a private dialog with incoming and outgoing messages, links and
// attachments, and a multi-user chat.
constexpr std::int64_t kPrivatePeer = 3;
constexpr std::int64_t kMultiChatId = 2;

std::shared_ptr<TamorMessage> findDialog(std::int64_t uid, std::int64_t chatId) {
    for (const auto& d : MessagesController::sharedController()->dialogsArray) {
        if (!d) continue;
        if (chatId != 0 ? d->chat_id.toInt64() == chatId : (d->chat_id.empty() && d->uid.toInt64() == uid)) return d;
    }
    return nullptr;
}

bool openConversation(Driver& d, std::int64_t uid, std::int64_t chatId) {
    // A conversation left open by the step before closes first.
    backToMain(d, 1);
    auto engine = MessagesController::sharedController();
    if (engine->dialogsArray.empty() && !d.waitForNotification(kDialogsDidFinishLoadingWithStatus, 15)) return false;
    if (!showMainTab(d, "Messages Caption")) return false;
    d.wait(0.5);
    auto dialog = findDialog(uid, chatId);
    auto screens = ChatScreens::shared();
    if (!dialog || !screens) return false;
    screens->showChatForDialog(dialog);  // not yet through input: issue 54, item 12
    // The cached page shows at once; the service's newest page follows.
    if (!d.waitForNotification(kDialogHistoryDidFinishLoadingWithStatus, 10)) return false;
    d.wait(0.5);
    return true;
}

Step chatStep(const char* name, std::int64_t uid, std::int64_t chatId) {
    Step step;
    step.name = name;
    step.play = [uid, chatId](Driver& d) {
        if (!openConversation(d, uid, chatId)) return false;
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
