#include "app/SendOnStart.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace app {

namespace {

void send(std::int64_t uid, const std::string& text) {
    auto message = std::make_shared<TamorMessage>();
    message->uid = uid;
    message->body = text;
    message->out = 1;
    message->date = static_cast<std::int64_t>(core::Clock::now());
    message->isSending = true;

    static const int observer = 0;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(
        &observer, kMessageDidSended,
        [uid](const core::Notification& n) {
            core::NotificationCenter::defaultCenter().removeObserver(&observer);
            auto sent = n.objectAs<TamorMessage>();
            const std::string to = "message to member " + std::to_string(uid);
            if (sent->sendState == TamorMessage::kSendStateFailed)
                core::logWarning(to + " failed; kept in the cache as " + sent->mid.toString() + " for a resend");
            else
                core::logInfo(to + " sent: id " + sent->mid.toString());
        },
        message.get());
    MessagesController::sharedController()->sendMessageWithAttachWithForwarded(message, "", std::nullopt);
}

}  // namespace

void sendOnStart(std::int64_t uid, const std::string& text) {
    if (!TamorAPIController::Instance()->isSignedIn()) {
        core::logError("--send: not signed in, nothing sent");
        return;
    }
    // After the first page of dialogs (or its failure), so the message joins a loaded list.
    static const int pageObserver = 0;
    core::NotificationCenter::defaultCenter().addObserver(
        &pageObserver, kDialogsDidFinishLoadingWithStatus, [uid, text](const core::Notification& n) {
            if (core::jsonToInt(n.value) == 2) return;
            core::NotificationCenter::defaultCenter().removeObserver(&pageObserver);
            send(uid, text);
        });
}

}  // namespace app
