#include "app/EngineStart.h"

#include <string>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"

namespace app {

namespace {

constexpr int kHistoryPage = 20;

// The newest page of one dialog, as its chat screen asks for it; one log line when it came.
void loadNewestHistory(const std::shared_ptr<TamorMessage>& dialog) {
    static const std::string guid = core::makeGuid();
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(&guid, kDialogHistoryDidFinishLoadingWithStatus, [](const core::Notification& n) {
        auto carrier = n.objectAs<messages_getHistory_req>();
        if (!carrier || carrier->senderGUID != guid) return;
        core::NotificationCenter::defaultCenter().removeObserver(&guid);
        auto page = carrier->responseAs<messages_getHistory_res>();
        if (page && !page->messages) {
            core::logWarning("history could not be loaded");
            return;
        }
        const std::int64_t key = carrier->chat_id.isSet() ? -carrier->chat_id.asInt64() : carrier->uid.asInt64();
        const size_t count = page && page->messages ? page->messages->size() : 0;
        core::logInfo("history: " + std::to_string(count) + " messages of dialog " + std::to_string(key));
    });
    auto request = MessagesController::sharedController()->loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(
        dialog, 0, kHistoryPage, std::nullopt, false);
    TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

}  // namespace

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
        if (!engine->dialogsArray.empty()) loadNewestHistory(engine->dialogsArray.front());
    });

    if (MainViewController::Instance() || iPadMainViewController::Instance()) return;  // a root started the engine
    auto engine = MessagesController::sharedController();
    engine->reloadAllDialogs();
    engine->getLongPollServer();
    engine->updateUnreadMessages();
}

}  // namespace app
