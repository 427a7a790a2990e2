// The long-poll event loop: one request held open on the service's event server, each answer
// applied in order and followed at once by the next request.
#include <algorithm>
#include <cmath>
#include <limits>

#include "SDK/api/ScriptLiteral.h"
#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorUser.h"
#include "SDK/transport/TamorJSONRequestOperation.h"
#include "messaging/CallEngine.h"
#include "messaging/ChatNotifications.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reachability.h"
#include "platform/core/RunLoop.h"
#include "storage/APIStorage.h"

namespace {

using core::Json;

constexpr std::int64_t kUnreadFlag = 1;
constexpr std::int64_t kOutboxFlag = 2;
constexpr std::int64_t kDeletedFlag = 128;
constexpr double kChatInfoDelay = 1.0;
constexpr double kFirstRetryDelay = 1;
constexpr double kMaxRetryDelay = 30;

// What one answer collects while its events are applied.
struct EventBatch {
    std::vector<std::int64_t> newIds;
    std::vector<std::int64_t> typingKeys;
    bool refreshCounters = false;
};

// Element n of an event when it is there and a number. An event too short for its code, or
// with an element of the wrong kind, is skipped whole.
std::optional<std::int64_t> element(const Json& event, std::size_t n) {
    if (n >= event.size() || !event[n].is_number()) return std::nullopt;
    return core::jsonToInt64(event[n]);
}

// The user of a presence event, which names them negated; none when the number has no
// negation (the smallest 64-bit value).
std::optional<std::int64_t> presenceUser(const Json& event) {
    auto id = element(event, 1);
    if (!id || *id == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return -*id;
}

void post(const char* name, Json value) { core::NotificationCenter::defaultCenter().postValue(name, std::move(value)); }

// The server part of the address, for the log: the path may name the session.
std::string hostOf(const std::optional<std::string>& server) {
    if (!server) return "(none)";
    return server->substr(0, server->find('/'));
}

class EventApplier {
public:
    EventApplier(MessagesController& engine, EventBatch& batch)
        : engine_(engine), batch_(batch), storage_(APIStorage::sharedStorage()) {}

    void apply(const Json& event) {
        if (!event.is_array()) return;
        auto code = element(event, 0);
        if (!code) return;
        switch (*code) {
            case 0:
                if (auto mid = element(event, 1)) post(kMessageDidDeleted, *mid);
                break;
            case 1: flagsReplaced(event); break;
            case 2: flagsSet(event); break;
            case 3: flagsReset(event); break;
            case 4:
                if (auto mid = element(event, 1)) {
                    batch_.newIds.push_back(*mid);
                    // An unread message from someone else changes the service's unread count:
                    // the badge follows it as the service counts, not by a guess of its own.
                    auto flags = element(event, 2);
                    if (flags && (*flags & kUnreadFlag) && !(*flags & kOutboxFlag)) batch_.refreshCounters = true;
                }
                break;
            case 8:
                if (auto uid = presenceUser(event)) {
                    storage_->setUserOnlineByTimeout(*uid, true, false);
                    post(kUserBecomeOnline, *uid);
                }
                break;
            case 9: {
                auto uid = presenceUser(event);
                auto timeout = element(event, 2);
                if (!uid || !timeout) break;
                storage_->setUserOnlineByTimeout(*uid, false, *timeout != 0);
                post(kUserBecomeOffline, *uid);
                break;
            }
            case 51: chatChanged(event); break;
            case 61: typing(event, false); break;
            case 62: typing(event, true); break;
            case 110: incomingCall(event); break;
            default: break;
        }
    }

private:
    // The message's whole flag set.
    void flagsReplaced(const Json& event) {
        auto mid = element(event, 1);
        auto flags = element(event, 2);
        if (!mid || !flags) return;
        const bool read = !(*flags & kUnreadFlag);
        post(kMessageReadStateChanged, {{"mid", *mid}, {"read", read}});
        post(kMessageDeleteStateChanged, {{"mid", *mid}, {"delete", (*flags & kDeletedFlag) != 0}});
        engine_.setDialogReadState(*mid, read ? 1 : 0);
        if (!engine_.pendingMessages.empty()) engine_.pendingRead[*mid] = read;
    }

    void flagsSet(const Json& event) {
        auto mid = element(event, 1);
        auto mask = element(event, 2);
        if (!mid || !mask) return;
        if (*mask & kUnreadFlag) readChange(*mid, false);
        if (*mask & kDeletedFlag) {
            batch_.refreshCounters = true;
            post(kMessageDeleteStateChanged, {{"mid", *mid}, {"delete", true}});
            storage_->markMessageAsDeletedDeleted(*mid, 1);
        }
    }

    void flagsReset(const Json& event) {
        auto mid = element(event, 1);
        auto mask = element(event, 2);
        if (!mid || !mask) return;
        if (*mask & kDeletedFlag) {
            post(kMessageDeleteStateChanged, {{"mid", *mid}, {"delete", false}});
            storage_->markMessageAsDeletedDeleted(*mid, 0);
        }
        if (*mask & kUnreadFlag) readChange(*mid, true);
        batch_.refreshCounters = true;
    }

    void readChange(std::int64_t mid, bool read) {
        post(kMessageReadStateChanged, {{"mid", mid}, {"read", read}});
        engine_.setDialogReadState(mid, read ? 1 : 0);
        if (!engine_.pendingMessages.empty()) engine_.pendingRead[mid] = read;
        storage_->markMessageAsReadReaded(mid, read ? 1 : 0);
    }

    void chatChanged(const Json& event) {
        auto chatId = element(event, 1);
        auto delayed = element(event, 2);
        if (!chatId || !delayed) return;
        if (*delayed == 0) {
            engine_.loadChatInfo(*chatId);
            return;
        }
        std::weak_ptr<MessagesController> weak = engine_.self<MessagesController>();
        core::RunLoop::main().addTimer(kChatInfoDelay, 0, [weak, id = *chatId] {
            if (auto engine = weak.lock()) engine->loadChatInfo(id);
        });
    }

    // A member typing in a private dialog, or in a chat.
    void typing(const Json& event, bool inChat) {
        auto uid = element(event, 1);
        auto chatId = inChat ? element(event, 2) : std::nullopt;
        if (!uid || (inChat && !chatId)) return;
        if (*uid == core::jsonToInt64(TamorAPIController::Instance()->user_id)) return;
        auto user = storage_->getUser(*uid);
        if (!user) return;
        const std::int64_t key = inChat ? -*chatId : *uid;
        auto& records = engine_.printingUsers[MessagesController::printingKey(key)];
        const double now = core::Clock::now();
        auto same = std::find_if(records.begin(), records.end(), [&](const std::shared_ptr<PrintingUser>& r) {
            return r && r->u && r->u->uid.toInt64() == *uid;
        });
        if (same != records.end()) {
            (*same)->lastTime = now;
            return;
        }
        auto record = std::make_shared<PrintingUser>();
        record->u = user;
        record->chatId = chatId;
        record->lastTime = now;
        records.push_back(record);
        if (!inChat) {
            post(kUserPrintUpdate, key);
        } else if (std::find(batch_.typingKeys.begin(), batch_.typingKeys.end(), key) == batch_.typingKeys.end()) {
            batch_.typingKeys.push_back(key);
        }
    }

    void incomingCall(const Json& event) {
        if (event.size() < 3 || !event[2].is_object()) return;
        const Json& call = event[2];
        auto fromId = core::jsonNumberIf(call, "from_id");
        auto callId = core::jsonNumberIf(call, "call_id");
        if (!fromId || !callId) return;
        Json caller{{"uid", *fromId}};
        for (const char* field : {"first_name", "last_name", "photo_medium_rec"})
            if (const Json* value = core::jsonFind(call, field)) caller[field] = *value;
        storage_->addUser(TamorUser::initWithDictionary(caller));
        if (auto calls = CallEngine::shared()) calls->sendCallRecievedFromId(*callId, *fromId);
    }

    MessagesController& engine_;
    EventBatch& batch_;
    std::shared_ptr<APIStorage> storage_;
};

}  // namespace

// --- The server

void MessagesController::getLongPollServer() {
    if (connectingToLongPoll) return;
    // A retry of the known server is waiting out its delay; asking for another server now
    // would undo the delay.
    if (longPollRetry_ && longPollRetry_->isValid() && l_server && !l_server->empty()) return;

    auto request = std::make_shared<messages_getLongPollServer_req>();
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
        if (auto engine = weak.lock()) engine->longPollServerDidAnswer(r);
    });
    request->setDidFailedBlock([weak](const std::shared_ptr<TamorRequest>& r, const core::Error&) {
        if (auto engine = weak.lock()) engine->longPollServerDidFail(r);
    });
    longPollServerRequest_ = request;
    // Set before sending, so that a sender that fails at once cannot leave the flag set.
    connectingToLongPoll = true;
    sendRequest(request);
}

void MessagesController::longPollServerDidAnswer(const std::shared_ptr<TamorRequest>& request) {
    // cleanUp cleared the flag, or a newer request replaced this one: not ours any more.
    if (!connectingToLongPoll || request != longPollServerRequest_) return;
    longPollServerRequest_.reset();
    auto answer = request->responseAs<messages_getLongPollServer_res>();
    l_key = answer ? answer->key.toString() : std::string();
    l_server = answer ? answer->server.toString() : std::string();
    l_ts = answer ? answer->ts : TamorValue();
    // An earlier poll may still be running (or be a cancelled one left by cleanUp); only one
    // may be alive.
    if (longPollOperation) longPollOperation->cancel();
    longPollOperation.reset();
    longPollRetry_.reset();
    // The failure count stays: a server that hands out keys that fail at once must not be
    // asked again many times a second. Only a usable poll answer resets it.
    unusableAnswers_ = 0;
    core::logInfo("long poll: server " + hostOf(l_server));
    connectToLongPollServer();
    connectingToLongPoll = false;
}

void MessagesController::longPollServerDidFail(const std::shared_ptr<TamorRequest>& request) {
    if (request != longPollServerRequest_) return;
    longPollServerRequest_.reset();
    // Nothing else: the one-second timer asks again.
    longPollOperation.reset();
    connectingToLongPoll = false;
}

// --- The poll

void MessagesController::connectToLongPollServer() {
    if (!l_server || l_server->empty() || longPollOperation) return;
    longPollRetry_.reset();

    // Not a method call: no token, no signature, and always plain HTTP.
    Json params{{"act", "a_check"}, {"key", l_key.value_or("")}};
    if (!l_ts.empty()) params["ts"] = l_ts.toString();
    params["wait"] = std::to_string(static_cast<int>(kLongPollWait));
    params["mode"] = "8";
    net::Request request =
        TamorAPIController::Instance()->requestWithMethodPathParametersBaseURL("GET", "", &params, "http://" + *l_server);
    // The transport's time-out counts silence, and the server is silent until it answers.
    request.setTimeoutInterval(kLongPollTimeout);

    auto operation = TamorJSONRequestOperation::initWithRequest(std::move(request));
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    operation->setCompletionBlockWithSuccessFailurePrepare(
        [weak](const TamorJSONRequestOperation::Ptr& op, const TamorJSONRequestOperation::JSON& json) {
            auto engine = weak.lock();
            if (!engine || engine->longPollOperation != op) return;
            engine->longPollOperation.reset();
            engine->parseLongPollResponce(json);
        },
        [weak](const TamorJSONRequestOperation::Ptr& op, const net::Error& error) {
            auto engine = weak.lock();
            if (!engine || engine->longPollOperation != op) return;
            engine->longPollOperation.reset();
            if (!core::Reachability::isReachable()) {
                // The timer asks for a server every second until the network is back.
                core::logInfo("long poll: " + error.description() + "; waiting for the network");
                return;
            }
            engine->longPollDidFail(error.description());
        },
        nullptr);
    operation->setPostActivityNotifications(false);
    longPollOperation = operation;
    operation->start();
}

double MessagesController::longPollRetryDelay(int failures) {
    if (failures <= 1) return 0;
    return std::min(kMaxRetryDelay, kFirstRetryDelay * std::ldexp(1.0, std::min(failures - 2, 16)));
}

void MessagesController::longPollDidFail(const std::string& reason, bool newServer) {
    ++longPollFailures_;
    const double delay = longPollRetryDelay(longPollFailures_);
    const std::string then = newServer ? "asking for a new server" : "reconnecting";
    if (delay <= 0) {
        core::logInfo("long poll to " + hostOf(l_server) + ": " + reason + "; " + then);
        if (newServer) getLongPollServer();
        else connectToLongPollServer();
        return;
    }
    core::logInfo("long poll to " + hostOf(l_server) + ": " + reason + "; " + then + " in " +
                  std::to_string(static_cast<int>(delay)) + " s");
    std::weak_ptr<MessagesController> weak = self<MessagesController>();
    longPollRetry_ = core::Timer::scheduled(delay, false, [weak, newServer] {
        auto engine = weak.lock();
        if (!engine) return;
        if (newServer) {
            // The waiting retry is this one; it must not hold back the request it makes.
            auto retry = std::move(engine->longPollRetry_);
            engine->getLongPollServer();
        } else {
            engine->connectToLongPollServer();
        }
    });
}

void MessagesController::longPollAnswerWasUnusable(const std::string& reason) {
    // An answer that keeps failing at one position (a text the reader cannot take, a broken
    // body) would be asked for again for ever: after a few, a new server and position.
    const bool giveUp = ++unusableAnswers_ >= kUnusableAnswersBeforeNewServer;
    if (giveUp) unusableAnswers_ = 0;
    longPollDidFail(reason, giveUp);
}

void MessagesController::parseLongPollResponce(const std::optional<core::Json>& answer) {
    if (!answer || !answer->is_object()) {
        // Nothing usable came back: reconnect, and back off if the server keeps doing this.
        longPollAnswerWasUnusable("no usable answer");
        return;
    }
    const Json& a = *answer;
    const auto failed = core::jsonNumberIf(a, "failed");
    // "failed" answers are part of the protocol, but a server that gives nothing else must not
    // be polled many times a second: they back off like any failure.
    if (failed == 2) {
        longPollDidFail("the key expired", true);
        return;
    }
    if (failed == 1) {
        l_ts = core::jsonNumberIf(a, "ts") ? TamorValue(*core::jsonNumberIf(a, "ts")) : TamorValue();
        longPollDidFail("the timestamp is out of date");
        return;
    }
    // An answer names its position or brings events; one with neither is of the wrong shape.
    if (!core::jsonArrayIf(a, "updates") && !core::jsonNumberIf(a, "ts")) {
        longPollAnswerWasUnusable("an answer of the wrong shape");
        return;
    }
    longPollFailures_ = 0;
    unusableAnswers_ = 0;
    l_ts = core::jsonNumberIf(a, "ts") ? TamorValue(*core::jsonNumberIf(a, "ts")) : TamorValue();

    EventBatch batch;
    if (const Json* updates = core::jsonArrayIf(a, "updates")) {
        EventApplier applier(*this, batch);
        for (const Json& event : *updates) {
            applier.apply(event);
            // Every chat with a new typist is announced again after each later event.
            for (std::int64_t key : batch.typingKeys) post(kUserPrintUpdate, key);
        }
    }
    if (batch.refreshCounters) updateUnreadMessages();
    core::NotificationCenter::defaultCenter().post(kCountersDidChanged);
    if (!batch.newIds.empty()) {
        if (newMessagesHandler_) newMessagesHandler_(batch.newIds);
        else loadMessages(batch.newIds);
    }
    connectToLongPollServer();
}

// --- A changed chat

void MessagesController::loadChatInfo(std::int64_t chatId) {
    auto carrier = std::make_shared<messages_getChat_req>();
    carrier->chat_id = chatId;
    auto request = std::make_shared<execute_req>();
    request->code = "var a = API.messages.getChat({\"chat_id\":" + tamor_script::quote(std::to_string(chatId)) +
                    "}); var b = API.getProfiles({\"fields\":\"" + std::string(kUserFields) +
                    "\", \"uids\":a.users}); return {\"info\": a, \"users\": b};";
    request->setDidFinishBlock([carrier](const std::shared_ptr<TamorRequest>& r) {
        static const Json none;
        auto answer = r->responseAs<execute_res>();
        const Json* result = answer ? core::jsonFind(answer->JSON, "response") : nullptr;
        if (!result) result = &none;
        const Json* info = core::jsonFind(*result, "info");
        auto chat = std::make_shared<messages_getChat_res>();
        chat->initWithDictionary(Json{{"response", info ? *info : Json()}});
        // The members go to the cache; the answer lists them in the cache's order.
        Json members = Json::array();
        if (const Json* users = core::jsonArrayIf(*result, "users")) {
            auto storage = APIStorage::sharedStorage();
            for (const Json& entry : *users)
                if (auto user = storage->addUser(TamorUser::initWithDictionary(entry)); user && !user->uid.empty())
                    members.push_back(user->uid.json());
        }
        chat->users = members;
        carrier->response = chat;
        carrier->senderGUID = r->senderGUID;
        core::NotificationCenter::defaultCenter().post(kChatInfoDidLoaded, carrier);
    });
    sendRequest(request);
}
