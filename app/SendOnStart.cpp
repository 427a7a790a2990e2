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
    const std::string to = "message to member " + std::to_string(uid);
    // A failed message is said to be kept only once the cache's write has committed.
    auto kept = std::make_shared<core::NotificationCenter::Token>();
    *kept = center.addObserver(
        kept.get(), kFailedMessageKeptForResend,
        [to, kept](const core::Notification& n) {
            core::NotificationCenter::defaultCenter().removeToken(*kept);
            auto failed = n.objectAs<TamorMessage>();
            if (core::jsonToBool(n.value))
                core::logWarning(to + " failed; kept in the cache as " + failed->mid.toString() + " for a resend");
            else
                core::logError(to + " failed and could not be kept for a resend");
        },
        message.get());
    auto token = std::make_shared<core::NotificationCenter::Token>();
    *token = center.addObserver(
        token.get(), kMessageDidSended,
        [to, token, kept](const core::Notification& n) {
            auto& center = core::NotificationCenter::defaultCenter();
            center.removeToken(*token);
            auto sent = n.objectAs<TamorMessage>();
            if (sent->sendState == TamorMessage::kSendStateFailed) return;
            center.removeToken(*kept);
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
