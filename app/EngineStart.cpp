#include "app/EngineStart.h"

#include <string>

#include "SDK/methods/CountersMethods.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace app {

void startMessagingEngine() {
    static const int observer = 0;
    auto& center = core::NotificationCenter::defaultCenter();
    center.removeObserver(&observer);
    center.addObserver(&observer, kDialogsDidFinishLoadingWithStatus, [](const core::Notification& n) {
        core::NotificationCenter::defaultCenter().removeObserver(&observer);
        auto engine = MessagesController::sharedController();
        if (core::jsonToInt(n.value) == 0) {
            core::logWarning("dialogs could not be loaded");
            return;
        }
        std::string unread = engine->counters ? std::to_string(engine->counters->messages.toInt64()) : "unknown";
        core::logInfo("dialogs loaded: " + std::to_string(engine->dialogsArray.size()) + " of " +
                      std::to_string(engine->dialogsCount.value_or(0)) + ", unread messages: " + unread);
    });

    auto engine = MessagesController::sharedController();
    engine->reloadAllDialogs();
    engine->getLongPollServer();
    engine->updateUnreadMessages();
}

}  // namespace app
