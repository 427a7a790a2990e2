// New messages, sending, read marking and opening a dialog.
#include <algorithm>
#include <map>
#include <set>

#include "SDK/api/ScriptLiteral.h"
#include "SDK/api/TamorAPIController.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/CallEngine.h"
#include "messaging/ChatScreens.h"
#include "messaging/EngineScriptAnswer.h"
#include "messaging/MessageUploads.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/Vibration.h"
#include "storage/APIStorage.h"

namespace {

constexpr const char* kOtherDialogSound = "chat_sound.wav";
constexpr const char* kOpenDialogSound = "chat_sound2.wav";
constexpr int kPushedDialogPage = 50;

core::NotificationCenter& center() { return core::NotificationCenter::defaultCenter(); }

std::int64_t signedInUserId() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

std::string joined(const std::vector<std::int64_t>& ids) {
    std::string text;
    for (auto id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

std::string profilesOf(const char* list) {
    return std::string("var b = API.getProfiles({\"fields\":\"") + MessagesController::kUserFields +
           "\", \"uids\":" + list + "}); ";
}

// The messages by id with their senders and the service's clock.
std::string newMessagesScript(const std::vector<std::int64_t>& mids) {
    std::string fetch = mids.size() == 1 ? "\"mid\":" + tamor_script::number(mids.front())
                                         : "\"mids\":" + tamor_script::quote(joined(mids));
    return "var a = API.messages.getById({" + fetch + ", \"preview_length\":0}); " + profilesOf("a@.uid") +
           "var d = API.getServerTime(); return {\"messages\": a, \"users\": b, \"time\": d};";
}

// The newest message of the conversation a push names, with its members.
std::string pushedChatScript(std::int64_t peerId) {
    std::string head;
    if (peerId < MessagesController::kPushChatBase) {
        head = "var a = API.messages.getHistory({\"count\":1, \"uid\":" + tamor_script::number(peerId) + "}); " +
               profilesOf("a@.uid");
    } else {
        std::string chat = tamor_script::number(peerId - MessagesController::kPushChatBase);
        head = "var a = API.messages.getHistory({\"count\":1, \"chat_id\":" + chat + "}); " +
               "var b = API.messages.getChatUsers({\"chat_id\":" + chat + ", \"fields\":\"" +
               MessagesController::kUserFields + "\"}); ";
    }
    return head + "var c = API.messages.getById({\"mid\":a@.mid, \"preview_length\":0}); " +
           "var d = API.getServerTime(); return {\"messages\": c, \"users\": b, \"time\": d};";
}

// Both name the same conversation: the same chat, or the same member outside any chat.
bool sameDialog(const TamorMessage& a, const TamorMessage& b) {
    if (!a.chat_id.empty() || !b.chat_id.empty())
        return !a.chat_id.empty() && !b.chat_id.empty() && a.chat_id.toInt64() == b.chat_id.toInt64();
    return a.uid.toInt64() == b.uid.toInt64();
}

void addOnce(std::vector<std::int64_t>& list, std::int64_t value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The service's copies of own messages, held back while sends were pending, go out as new
// messages now.
bool releaseHeld(MessagesController& engine) {
    if (engine.myRecievedMessages.empty()) return false;
    auto released = std::make_shared<messages_getById_res>();
    released->messages.emplace();
    for (const auto& [mid, message] : engine.myRecievedMessages) {
        // A read change that came while they were held is the newest word on them.
        if (auto read = engine.pendingRead.find(mid); read != engine.pendingRead.end())
            message->read_state = read->second ? 1 : 0;
        engine.insertMessageToArray(message);
        released->messages->push_back(message);
    }
    released->count = static_cast<std::int64_t>(released->messages->size());
    auto carrier = std::make_shared<messages_getById_req>();
    carrier->response = released;
    engine.myRecievedMessages.clear();
    center().post(kDidRecievedNewMessages, carrier);
    return true;
}

// The send request of each pending message, to stop it when the message is deleted first.
std::map<const TamorMessage*, std::weak_ptr<TamorRequest>>& pendingSends() {
    static std::map<const TamorMessage*, std::weak_ptr<TamorRequest>> sends;
    return sends;
}

}  // namespace

// --- New messages

void MessagesController::loadMessages(const std::vector<std::int64_t>& mids) {
    if (mids.empty()) return;
    // The carrier is never sent: it brings the new messages to the screens, which filter it
    // like any request.
    auto carrier = std::make_shared<messages_getById_req>();
    auto request = std::make_shared<execute_req>();
    request->code = newMessagesScript(mids);
    request->setProcessingBlock([carrier](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<execute_res>();
        if (!answer) return;
        const core::Json& result = engine_script::result(r);
        if (auto users = engine_script::listPart<users_get_res>(result, "users")) answer->customParams["users"] = users;
        answer->customParams["messages"] = carrier;
        if (auto messages = engine_script::listPart<messages_getById_res>(result, "messages"))
            carrier->response = messages;
    });
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->newMessagesDidLoad(r);
    });
    // The messages come again with the next dialogs or history load.
    request->setDidFailedBlock([](const std::shared_ptr<TamorRequest>&, const core::Error& error) {
        core::logWarning("new messages could not be fetched: " + error.description());
    });
    sendRequest(request);
}

void MessagesController::newMessagesDidLoad(const std::shared_ptr<TamorRequest>& request) {
    const core::Json& result = engine_script::result(request);
    engine_script::takeServerTime(result, timeServerDiff);
    auto answer = request->responseAs<execute_res>();
    auto carrier = answer ? answer->customParam<messages_getById_req>("messages") : nullptr;
    auto fetched = carrier ? carrier->responseAs<messages_getById_res>() : nullptr;
    if (!fetched) return;
    if (!fetched->messages) fetched->messages.emplace();
    auto& batch = *fetched->messages;
    dropMessagesWithoutServiceIds(batch);

    auto storage = APIStorage::sharedStorage();
    for (const auto& message : batch) storage->insertMessageToChat(message, dialogKey(*message));
    if (auto senders = missingForwardedSenders(batch); !senders.empty()) loadForwardedUsers(senders);

    auto screens = ChatScreens::shared();
    std::shared_ptr<TamorMessage> openChat = screens ? screens->openChat() : nullptr;
    const std::int64_t me = signedInUserId();
    std::vector<std::int64_t> typingKeys;
    bool forOpenChat = false;
    bool alerted = false;
    for (size_t i = 0; i < batch.size();) {
        const auto message = batch[i];
        const std::int64_t sender = message->from_id.empty() ? message->uid.toInt64() : message->from_id.toInt64();
        const bool inChat = !message->chat_id.empty();

        // The sender has stopped typing in this dialog.
        if (message->out.toInt() == 0) {
            const std::int64_t key = inChat ? -message->chat_id.toInt64() : sender;
            auto list = printingUsers.find(printingKey(key));
            if (list != printingUsers.end()) {
                const auto removed = std::erase_if(list->second, [&](const std::shared_ptr<PrintingUser>& p) {
                    if (!p || !p->u || p->u->uid.toInt64() != sender) return false;
                    return inChat ? p->chatId == message->chat_id.toInt64() : !p->chatId;
                });
                if (list->second.empty()) printingUsers.erase(list);
                // Only a dialog whose typing line changed is announced.
                if (removed > 0) addOnce(typingKeys, key);
            }
        }

        // The service's copy of something being sent waits for the send's answer.
        if (!pendingMessages.empty() && (message->out.toInt() == 1 || sender == me)) {
            myRecievedMessages[message->mid.toInt64()] = message;
            batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }

        insertMessageToArray(message);
        if (openChat) {
            // A chat's descriptor carries the uid of a member too; only a private dialog is
            // matched by uid.
            if (inChat ? !openChat->chat_id.empty() && openChat->chat_id.toInt64() == message->chat_id.toInt64()
                       : openChat->chat_id.empty() && openChat->uid.toInt64() == message->uid.toInt64())
                forOpenChat = true;
        }

        const bool own = message->out.toInt() != 0 && (message->from_id.empty() || message->from_id.toInt64() == me);
        // Senders first seen in this answer are not cached yet and give no alert.
        if (!alerted && !own && storage->getUser(sender)) {
            alertForNewMessage(message, sender, forOpenChat);
            alerted = true;
        }
        ++i;
    }
    fetched->count = static_cast<std::int64_t>(batch.size());

    sortDialogs();
    currentLoadingDialogsCount = static_cast<int>(dialogsArray.size());
    center().postValue(kDialogsDidFinishLoadingWithStatus, 2);

    center().post(kBeginChatTableTransaction);
    if (auto users = answer->customParam<users_get_res>("users"); users && users->users)
        for (const auto& user : *users->users) storage->addUser(user);
    center().post(kDidRecievedNewMessages, carrier);
    for (auto key : typingKeys) center().postValue(kUserPrintUpdate, key);
    center().post(kEndChatTableTransaction);
}

void MessagesController::alertForNewMessage(const std::shared_ptr<TamorMessage>& message, std::int64_t sender,
                                            bool forOpenChat) {
    auto defaults = core::UserDefaults::standard();
    auto calls = CallEngine::shared();
    const bool quiet = calls && calls->callInProgress();
    auto vibrate = [&] {
        if (!defaults->boolForKey("vibr")) return;
        media::AudioSession::setCategory("playback");
        media::Vibration::vibrate();
    };
    auto sound = [&](const char* name) {
        if (defaults->boolForKey("sound")) media::SoundPlayer::shared().playResource(name);
    };

    if (forOpenChat) {
        if (quiet) return;
        sound(kOpenDialogSound);
        vibrate();
        return;
    }
    auto screens = ChatScreens::shared();
    auto banner = InAppBanner::shared();
    if (banner && !(screens && screens->dialogsTabIsOnTop()) && defaults->boolForKey("label")) {
        auto user = APIStorage::sharedStorage()->getUser(sender);
        std::string text = message->body.emptyText() ? core::Strings::localized("Attachments") : message->body.toString();
        banner->showWithNameAndMessageAndDialog(user ? user->first_name.toString() : std::string(), text, message);
    }
    if (quiet) return;
    vibrate();
    sound(kOtherDialogSound);
}

// --- Sending

void MessagesController::sendMessageWithAttachWithForwarded(const std::shared_ptr<TamorMessage>& message,
                                                            const std::string& attach,
                                                            const std::optional<std::string>& forwarded) {
    if (!message) return;
    auto request = std::make_shared<messages_send_req>();
    if (!message->chat_id.empty()) request->chat_id = message->chat_id.json();
    if (!message->uid.empty()) request->uid = message->uid.json();
    if (!message->body.empty()) request->message = message->body.json();
    if (!attach.empty()) request->attachments = attach;
    if (message->geo) {
        if (!message->geo->latitude.empty()) request->lat = message->geo->latitude.json();
        if (!message->geo->longitude.empty()) request->longt = message->geo->longitude.json();
    }
    if (!message->title.empty()) request->title = message->title.json();
    request->type = 1;
    if (forwarded) request->forward_messages = *forwarded;

    pendingMessages.push_back(message);
    pendingSends()[message.get()] = request;
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak, message](const std::shared_ptr<TamorRequest>& r) {
        auto engine = weak.lock();
        if (!engine) return;
        auto answer = r->responseAs<messages_send_res>();
        std::int64_t mid = answer && answer->isSuccess() && !answer->response.empty() ? answer->response.toInt64() : 0;
        if (mid > 0) return engine->messageDidSend(message, mid);
        const std::string why = answer && !answer->error_msg.emptyText() ? answer->error_msg.toString() : "no message id came back";
        core::logWarning("a message could not be sent: " + why);
        engine->messageDidFail(message, why);
    });
    request->setDidFailedBlock([weak, message](const std::shared_ptr<TamorRequest>&, const core::Error& error) {
        core::logWarning("a message could not be sent: " + error.description());
        if (auto engine = weak.lock()) engine->messageDidFail(message, error.localizedDescription());
    });
    sendRequest(request);
}

void MessagesController::removePendingMessage(const std::shared_ptr<TamorMessage>& message) {
    auto it = std::find(pendingMessages.begin(), pendingMessages.end(), message);
    if (it != pendingMessages.end()) pendingMessages.erase(it);
    pendingSends().erase(message.get());
}

bool message_uploads::cancelPendingMessage(MessagesController& engine, const std::shared_ptr<TamorMessage>& message) {
    auto& pending = engine.pendingMessages;
    auto at = message ? std::find(pending.begin(), pending.end(), message) : pending.end();
    if (at == pending.end()) return false;
    if (auto send = pendingSends().find(message.get()); send != pendingSends().end()) {
        if (auto request = send->second.lock()) {
            // Stopped wherever it is, travelling or parked for a captcha: not sent again, and no
            // answer of it is reported.
            if (request->operation) request->operation->cancel();
            request->clearBlocks();
            auto client = TamorAPIController::Instance();
            std::erase(client->allRequests, request);
            client->removeRequestFromDictionary(request);
            if (client->captchaRequest == request) client->captchaRequest.reset();
        }
        pendingSends().erase(send);
    }
    message->isSending = false;
    pending.erase(at);
    // Own messages held back for the answers of the sends are let through once none is left.
    if (pending.empty()) {
        if (releaseHeld(engine)) {
            engine.sortDialogs();
            engine.currentLoadingDialogsCount = static_cast<int>(engine.dialogsArray.size());
            center().postValue(kDialogsDidFinishLoadingWithStatus, 2);
        }
        engine.pendingRead.clear();
    }
    return true;
}

void MessagesController::messageDidSend(const std::shared_ptr<TamorMessage>& message, std::int64_t mid) {
    message->mid = mid;
    message->isSending = false;
    // A resent message comes here still marked as failed.
    message->sendState = message->read_state.toInt() == 0 ? TamorMessage::kSendStateUnread : TamorMessage::kSendStateNone;
    center().post(kMessageDidSended, message);
    removePendingMessage(message);

    // The long poll's copy of this very message: dropped, but it tells whether the peer has
    // read it already.
    if (auto held = myRecievedMessages.find(mid); held != myRecievedMessages.end()) {
        const bool readByPeer = held->second->read_state.toInt() != 0;
        myRecievedMessages.erase(held);
        if (readByPeer && message->read_state.toInt() == 0) {
            message->sendState = TamorMessage::kSendStateNone;
            center().postValue(kMessageReadStateChanged, core::Json{{"mid", mid}, {"read", true}});
        }
    }
    if (auto read = pendingRead.find(mid); read != pendingRead.end()) {
        message->sendState = TamorMessage::kSendStateNone;
        center().postValue(kMessageReadStateChanged, core::Json{{"mid", mid}, {"read", read->second}});
        pendingRead.erase(read);
    }
    insertMessageToArray(message);
    if (pendingMessages.empty()) {
        releaseHeldMessages();
        pendingRead.clear();
    }
    sortDialogs();
    currentLoadingDialogsCount = static_cast<int>(dialogsArray.size());
    center().postValue(kDialogsDidFinishLoadingWithStatus, 2);
}

std::int64_t MessagesController::takeLocalMessageId() {
    auto defaults = core::UserDefaults::standard();
    std::int64_t id = defaults->objectForKey("lastId").is_null() ? -1 : defaults->integerForKey("lastId");
    // A damaged setting must not hand out ids from the service's (positive) range.
    id = std::min<std::int64_t>(id, -1);
    defaults->setInteger("lastId", id - 1);
    if (!defaults->synchronize()) core::logError("the next local message id could not be saved");
    return id;
}

std::string MessagesController::sendFailureOf(const std::shared_ptr<TamorMessage>& message) const {
    for (const auto& [failed, why] : sendFailures)
        if (failed.lock() == message) return why;
    return {};
}

void MessagesController::messageDidFail(const std::shared_ptr<TamorMessage>& message, const std::string& why) {
    message->isSending = false;
    std::erase_if(sendFailures, [&](const auto& entry) { return entry.first.expired() || entry.first.lock() == message; });
    sendFailures.emplace_back(message, why);
    message->mid = takeLocalMessageId();
    message->sendState = TamorMessage::kSendStateFailed;
    // Kept for a resend: the cache is where a failed message survives a restart. Whoever says
    // so waits for the write's commit, not for this call.
    APIStorage::sharedStorage()->insertMessageToChat(message, dialogKey(*message), [message](bool ok) {
        if (!ok) core::logError("a failed message could not be kept in the cache for a resend");
        center().post(core::Notification{kFailedMessageKeptForResend, message, ok, nullptr});
    });
    center().post(kMessageDidSended, message);
    removePendingMessage(message);
    if (pendingMessages.empty()) {
        if (releaseHeldMessages()) {
            sortDialogs();
            currentLoadingDialogsCount = static_cast<int>(dialogsArray.size());
            center().postValue(kDialogsDidFinishLoadingWithStatus, 2);
        }
        pendingRead.clear();
    }
}

bool MessagesController::releaseHeldMessages() { return releaseHeld(*this); }

// --- Read state

void MessagesController::markMessagesAsRead(const std::vector<std::shared_ptr<TamorMessage>>& messages) {
    std::vector<std::int64_t> mids;
    for (const auto& message : messages) {
        if (!message || message->mid.empty()) continue;
        const std::int64_t mid = message->mid.toInt64();
        for (const auto& listed : dialogsArray)
            if (listed->mid.toInt64() == mid) listed->read_state = 1;
        mids.push_back(mid);
    }
    center().postValue(kDialogsDidFinishLoadingWithStatus, 2);
    auto request = std::make_shared<messages_markAsRead_req>();
    request->mids = joined(mids);
    sendRequest(request);
}

// --- Opening a dialog

void MessagesController::openChat(std::int64_t peerId) {
    auto request = std::make_shared<execute_req>();
    request->code = pushedChatScript(peerId);
    request->setProcessingBlock([](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<execute_res>();
        const core::Json& result = engine_script::result(r);
        if (!answer || !result.is_object()) return;
        if (auto users = engine_script::listPart<users_get_res>(result, "users")) answer->customParams["users"] = users;
        if (auto messages = engine_script::listPart<messages_getDialogs_res>(result, "messages"))
            answer->customParams["messages"] = messages;
    });
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->pushedChatDidLoad(r);
    });
    sendRequest(request);
}

void MessagesController::pushedChatDidLoad(const std::shared_ptr<TamorRequest>& request) {
    const core::Json& result = engine_script::result(request);
    auto answer = request->responseAs<execute_res>();
    if (!answer || !result.is_object()) return;
    engine_script::takeServerTime(result, timeServerDiff);
    auto storage = APIStorage::sharedStorage();
    if (auto users = answer->customParam<users_get_res>("users"); users && users->users)
        for (const auto& user : *users->users) storage->addUser(user);
    auto page = answer->customParam<messages_getDialogs_res>("messages");
    if (!page || !page->messages || page->messages->empty()) return;
    const auto& dialog = page->messages->front();

    auto screens = ChatScreens::shared();
    if (!screens) return;
    auto top = screens->topChatOfTabNavigation();
    if (top && sameDialog(*top, *dialog)) {
        loadHistoryForDialogWithOffsetAndCountAndMidAsUpdater(top, 0, kPushedDialogPage, std::nullopt, true);
        return;
    }
    screens->showChatForDialog(dialog);
}

void MessagesController::didTapNotificationDialog(const std::shared_ptr<TamorMessage>& message) {
    if (!message) return;
    if (auto screens = ChatScreens::shared()) screens->showChatForDialog(message);
}

// --- Senders of forwarded messages

void MessagesController::loadForwardedUsers(const std::vector<std::int64_t>& uids) {
    if (uids.empty()) return;
    auto request = std::make_shared<users_get_req>();
    request->fields = kUserFields;
    request->uids = joined(uids);
    request->setDidFinishBlock([](const std::shared_ptr<TamorRequest>& r) {
        auto answer = r->responseAs<users_get_res>();
        if (!answer || !answer->users) return;
        auto storage = APIStorage::sharedStorage();
        std::vector<std::shared_ptr<TamorUser>> canonical;
        for (const auto& user : *answer->users) canonical.push_back(storage->addUser(user));
        storage->cacheUsers(canonical);
        center().post(kForwardedUsersDidLoaded, r);
    });
    sendRequest(request);
}
