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

void sendMessageAndLog(std::int64_t uid, const std::string& text, const std::string& attach) {
    auto message = std::make_shared<TamorMessage>();
    message->uid = uid;
    message->body = text;
    message->out = 1;
    message->date = static_cast<std::int64_t>(core::Clock::now());
    message->isSending = true;

    auto& center = core::NotificationCenter::defaultCenter();
    auto token = std::make_shared<core::NotificationCenter::Token>();
    *token = center.addObserver(
        token.get(), kMessageDidSended,
        [uid, token](const core::Notification& n) {
            core::NotificationCenter::defaultCenter().removeToken(*token);
            auto sent = n.objectAs<TamorMessage>();
            const std::string to = "message to member " + std::to_string(uid);
            if (sent->sendState == TamorMessage::kSendStateFailed)
                core::logWarning(to + " failed; kept in the cache as " + sent->mid.toString() + " for a resend");
            else
                core::logInfo(to + " sent: id " + sent->mid.toString());
        },
        message.get());
    MessagesController::sharedController()->sendMessageWithAttachWithForwarded(message, attach, std::nullopt);
}

void afterFirstDialogsPage(std::function<void()> work) {
    auto token = std::make_shared<core::NotificationCenter::Token>();
    *token = core::NotificationCenter::defaultCenter().addObserver(
        token.get(), kDialogsDidFinishLoadingWithStatus, [token, work = std::move(work)](const core::Notification& n) {
            if (core::jsonToInt(n.value) == 2) return;
            core::NotificationCenter::defaultCenter().removeToken(*token);
            work();
        });
}

void sendOnStart(std::int64_t uid, const std::string& text) {
    if (!TamorAPIController::Instance()->isSignedIn()) {
        core::logError("--send: not signed in, nothing sent");
        return;
    }
    afterFirstDialogsPage([uid, text] { sendMessageAndLog(uid, text, ""); });
}

}  // namespace app
